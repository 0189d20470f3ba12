// The host's range errors. A checked container throws these for a bad index;
// the message names the container that was misused.
#pragma once

#include "host/foundation/HostExport.h"

#include <exception>
#include <string>

class HOST_API OutOfRangeException : public std::exception {
public:
    explicit OutOfRangeException(const wchar_t* message);
    ~OutOfRangeException() override;
    const wchar_t* GetMessage() const noexcept { return message_.c_str(); }
    const char* what() const noexcept override { return narrow_.c_str(); }

private:
    std::wstring message_;
    std::string narrow_;
};

class HOST_API TabOutOfRangeException : public OutOfRangeException {
public:
    TabOutOfRangeException();
    ~TabOutOfRangeException() override;
};

namespace tavlo {

extern HOST_API const wchar_t* const kTabOutOfRangeMessage;
extern HOST_API const wchar_t* const kArrayOutOfRangeMessage;

}  // namespace tavlo
