// The resource script compiled by windres (into the DLL on Windows, into a
// .res file elsewhere) against the window model's tables made from the same
// script: every dialog, control and string the same, so that the model shows
// what the platform would.
#include "resources/DialogTemplates.h"
#include "resources/ModuleResources.h"
#include "resources/NativeStrings.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

using tavlo::kCompositeDialogCount;
using tavlo::kCompositeDialogs;
using tavlo::kCompositeStringCount;
using tavlo::kCompositeStrings;
#ifdef _WIN32
using tavlo::LoadOwnModuleString;
#endif

namespace {

constexpr unsigned kDialogType = 5;
constexpr unsigned kStringType = 6;
constexpr unsigned kManifestType = 24;
constexpr unsigned kIsolationAwareManifestId = 2;

// What windres compiled, or why there is nothing to compare.
bool CompiledResources(std::vector<RawResource>& out, std::string& error) {
#ifdef _WIN32
    return ReadModuleResources(L"" TC_COMPOSITE_DLL, out, error);
#elif defined(TC_COMPOSITE_RES)
    return ReadResFile(TC_COMPOSITE_RES, out, error);
#else
    (void)out;
    error = "";
    return false;
#endif
}

class CompiledResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!CompiledResources(resources, error)) {
            if (error.empty()) GTEST_SKIP() << "no windres on this machine";
            FAIL() << error;
        }
    }
    const RawResource* Find(unsigned type, unsigned id) const {
        for (const RawResource& r : resources)
            if (r.type == type && r.id == id) return &r;
        return nullptr;
    }
    std::vector<RawResource> resources;
};

// A bounds-checked reader of little-endian template data.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& data) : b(data) {}
    bool ok = true;
    unsigned Word() {
        if (at + 2 > b.size()) return Fail();
        const unsigned v = b[at] | (b[at + 1] << 8);
        at += 2;
        return v;
    }
    std::uint32_t Dword() {
        const std::uint32_t low = Word();
        return low | (static_cast<std::uint32_t>(Word()) << 16);
    }
    int Short() { return static_cast<std::int16_t>(Word()); }
    std::wstring Text() {
        std::wstring s;
        for (unsigned c = Word(); ok && c != 0; c = Word()) s += static_cast<wchar_t>(c);
        return s;
    }
    // A class or menu field: none, a numbered atom, or a name.
    void NameOrAtom(unsigned& atom, std::wstring& name) {
        atom = 0;
        name.clear();
        const std::size_t start = at;
        const unsigned first = Word();
        if (first == 0xFFFF) {
            atom = Word();
        } else if (first != 0) {
            at = start;
            name = Text();
        }
    }
    void Skip(std::size_t n) {
        if (at + n > b.size())
            Fail();
        else
            at += n;
    }
    void AlignDword() { Skip((4 - at % 4) % 4); }

private:
    unsigned Fail() {
        ok = false;
        at = b.size();
        return 0;
    }
    const std::vector<unsigned char>& b;
    std::size_t at = 0;
};

std::wstring Upper(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return s;
}

// The model's kind of window for a compiled control's class and style. A
// compiler may keep a platform class by its name or store its atom.
bool KindOf(unsigned atom, const std::wstring& name, DWORD style, WindowKind& kind) {
    const std::wstring upper = Upper(name);
    if (atom == 0) {
        const wchar_t* const platformClasses[] = {L"BUTTON", L"EDIT", L"STATIC", L"LISTBOX"};
        for (unsigned i = 0; i < 4; ++i)
            if (upper == platformClasses[i]) atom = 0x80 + i;
    }
    switch (atom) {
        case 0x80:
            switch (style & 0xF) {
                case BS_PUSHBUTTON:
                case BS_DEFPUSHBUTTON:
                    kind = WindowKind::PushButton;
                    return true;
                case 2:
                case BS_AUTOCHECKBOX:
                case 5:
                case 6:
                    kind = WindowKind::CheckBox;
                    return true;
                case 4:
                case BS_AUTORADIOBUTTON:
                    kind = WindowKind::RadioButton;
                    return true;
                case BS_GROUPBOX:
                    kind = WindowKind::GroupBox;
                    return true;
                default:
                    return false;
            }
        case 0x81:
            kind = WindowKind::Edit;
            return true;
        case 0x82:
            kind = WindowKind::Static;
            return true;
        case 0x83:
            kind = WindowKind::ListBox;
            return true;
        case 0:
            break;
        default:
            return false;
    }
    if (upper != L"TAVLOCUSTOMBUTTON") return false;
    kind = WindowKind::CustomButton;
    return true;
}

// Every dialog template of the model is compiled with the same caption,
// style, size, font and controls, and nothing else is.
TEST_F(CompiledResourceTest, DialogsEqualTheModelTemplates) {
    std::size_t compiledDialogs = 0;
    for (const RawResource& r : resources) compiledDialogs += r.type == kDialogType;
    EXPECT_EQ(compiledDialogs, kCompositeDialogCount);

    for (std::size_t d = 0; d < kCompositeDialogCount; ++d) {
        const DialogTemplate& model = kCompositeDialogs[d];
        SCOPED_TRACE("dialog " + std::to_string(model.id));
        const RawResource* compiled = Find(kDialogType, static_cast<unsigned>(model.id));
        ASSERT_NE(compiled, nullptr);
        Reader in(compiled->data);
        EXPECT_EQ(in.Word(), 1u);  // extended template
        EXPECT_EQ(in.Word(), 0xFFFFu);
        in.Dword();                 // help id
        EXPECT_EQ(in.Dword(), 0u);  // no extended style
        EXPECT_EQ(in.Dword(), model.style);
        const unsigned itemCount = in.Word();
        EXPECT_EQ(in.Short(), 0);
        EXPECT_EQ(in.Short(), 0);
        EXPECT_EQ(in.Short(), model.width);
        EXPECT_EQ(in.Short(), model.height);
        unsigned atom;
        std::wstring name;
        in.NameOrAtom(atom, name);  // menu
        EXPECT_TRUE(atom == 0 && name.empty());
        in.NameOrAtom(atom, name);  // class
        EXPECT_TRUE(atom == 0 && name.empty());
        EXPECT_EQ(in.Text(), model.caption);
        ASSERT_TRUE(model.style & DS_SETFONT);
        EXPECT_EQ(static_cast<int>(in.Word()), model.pointSize);
        in.Word();   // weight
        in.Skip(2);  // italic, character set
        EXPECT_EQ(in.Text(), model.font);
        ASSERT_TRUE(in.ok);
        ASSERT_EQ(itemCount, model.itemCount);

        for (std::size_t i = 0; i < model.itemCount; ++i) {
            const DialogItemTemplate& item = model.items[i];
            SCOPED_TRACE("control " + std::to_string(i));
            in.AlignDword();
            in.Dword();                 // help id
            EXPECT_EQ(in.Dword(), 0u);  // no extended style
            // The model makes every control a visible child itself.
            EXPECT_EQ(in.Dword(), item.style | WS_CHILD | WS_VISIBLE);
            EXPECT_EQ(in.Short(), item.x);
            EXPECT_EQ(in.Short(), item.y);
            EXPECT_EQ(in.Short(), item.width);
            EXPECT_EQ(in.Short(), item.height);
            EXPECT_EQ(static_cast<std::int32_t>(in.Dword()), item.id);
            in.NameOrAtom(atom, name);
            WindowKind kind = WindowKind::Dialog;
            EXPECT_TRUE(KindOf(atom, name, item.style | WS_CHILD | WS_VISIBLE, kind)) << atom;
            EXPECT_EQ(kind, item.kind);
            unsigned textAtom;
            std::wstring text;
            in.NameOrAtom(textAtom, text);
            EXPECT_EQ(text, item.text);
            in.Skip(in.Word());  // creation data
            ASSERT_TRUE(in.ok);
        }
    }
}

// The compiled string blocks hold exactly the model's strings.
TEST_F(CompiledResourceTest, StringTableEqualsTheModelTable) {
    std::map<unsigned, std::wstring> compiled;
    for (const RawResource& r : resources) {
        if (r.type != kStringType) continue;
        Reader in(r.data);
        // Block n holds strings (n - 1) * 16 to n * 16 - 1, each counted; 0 is none.
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned length = in.Word();
            std::wstring text;
            for (unsigned c = 0; c < length; ++c) text += static_cast<wchar_t>(in.Word());
            if (length) compiled[(r.id - 1) * 16 + i] = text;
        }
        ASSERT_TRUE(in.ok) << "string block " << r.id;
    }
    std::map<unsigned, std::wstring> model;
    for (std::size_t i = 0; i < kCompositeStringCount; ++i) model[kCompositeStrings[i].id] = kCompositeStrings[i].text;
    EXPECT_EQ(compiled, model);
}

// The manifest that the dialogs' activation context is made from is there
// under the id the platform looks for in a DLL.
TEST_F(CompiledResourceTest, ManifestIsTheIsolationAwareResource) {
    const RawResource* manifest = Find(kManifestType, kIsolationAwareManifestId);
    ASSERT_NE(manifest, nullptr);
    const std::string text(manifest->data.begin(), manifest->data.end());
    EXPECT_NE(text.find("<assemblyIdentity"), std::string::npos);
}

#ifdef _WIN32
// The library's strings are read by the platform's loader from the module
// that holds the code: here the test program, which takes the objects in.
TEST(OwnModuleStrings, PlatformLoaderReadsEveryString) {
    for (std::size_t i = 0; i < kCompositeStringCount; ++i) {
        wchar_t buffer[256];
        const int n = LoadOwnModuleString(kCompositeStrings[i].id, buffer, 256);
        EXPECT_EQ(std::wstring(buffer, static_cast<std::size_t>(n > 0 ? n : 0)), kCompositeStrings[i].text)
            << kCompositeStrings[i].id;
    }
    wchar_t buffer[8] = L"x";
    EXPECT_EQ(LoadOwnModuleString(60028, buffer, 8), 0);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(LoadOwnModuleString(60012, buffer, 0), 0);
}
#endif

}  // namespace
