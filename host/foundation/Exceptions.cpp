#include "host/foundation/Exceptions.h"

const wchar_t* const tavlo::kTabOutOfRangeMessage = L"Invalid index passed into a Tavlo SDK Tab::operator[]";
const wchar_t* const tavlo::kArrayOutOfRangeMessage =
    L"Argument index out of bounds, passed into a TavloSDK::Array::operator[]";

OutOfRangeException::OutOfRangeException(const wchar_t* message) : message_(message ? message : L"") {
    narrow_.reserve(message_.size());
    // One char per wchar_t; a character of 128 or above becomes '?'.
    for (wchar_t c : message_) narrow_.push_back(c < 128 ? static_cast<char>(c) : '?');
}

OutOfRangeException::~OutOfRangeException() = default;

TabOutOfRangeException::TabOutOfRangeException() : OutOfRangeException(tavlo::kTabOutOfRangeMessage) {}

TabOutOfRangeException::~TabOutOfRangeException() = default;
