/*
 * Checks the simplecomposite module's strings through the host's loader. Each test finds the
 * module by name and stops if it is not there, since the later calls need its handle. Load turns
 * an id into text for comparison, first against a fixed table and then against the names a
 * composite gives itself.
 */
#include "host/app/Loader.h"
#include "simplecomposite/SimpleComposite.h"
#include "support/CompositeFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Zero or a negative count becomes an empty string, so a missing id shows up as a plain mismatch
// and never as a negative length cast to a huge size.
std::wstring Load(HINSTANCE module, unsigned int id) {
    wchar_t buffer[256];
    const int n = LoaderLoadString(module, id, buffer, 256);
    return std::wstring(buffer, static_cast<std::size_t>(n > 0 ? n : 0));
}

// Loading the library registered its module with the host's loader, which then set up the library's process state.
TEST(LibraryModule, IsRegisteredAtLoad) {
    HINSTANCE module = LoaderFindModule("simplecomposite");
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(LoaderModuleName(module), "simplecomposite");
    EXPECT_FALSE(LoaderThreadCallsEnabled(module));
    EXPECT_TRUE(TavloSDK::Util::LanguagePackLocaleInUse());
}

// Every string of the library is in its module's string table, under its stored id.
TEST(LibraryModule, StringTable) {
    HINSTANCE module = LoaderFindModule("simplecomposite");
    ASSERT_NE(module, nullptr);
    struct Case {
        unsigned int id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1, L"composite"},
        {60012, L"Block"},
        {60013, L"Component"},
        {60014, L"Attach"},
        {60015, L"Extract"},
        {60016, L"Parameters"},
        {60017, L"Components"},
        {60018, L"Select Component"},
        {60019, L"Delete Component"},
        {60020, L"Clone Component"},
        {60021, L"Compound Objects"},
        {60022, L"Attach Components"},
        {60023, L"Message"},
        {60024, L"MorvaBlock Parameters"},
        {60025, L"NURBS"},
        {60026, L"a composite claims a negative number of components"},
        {60027, L"objects are nested %d levels deep in composites, but at most %d levels are allowed"},
    };
    for (const Case& k : cases) EXPECT_EQ(Load(module, k.id), k.text) << k.id;

    // The ids just outside the run 60012 to 60027 must give nothing, so a string added at either
    // neighbour fails here until the table above is extended.
    wchar_t buffer[16] = L"untouched";
    EXPECT_EQ(LoaderLoadString(module, 60011, buffer, 16), 0);
    EXPECT_EQ(LoaderLoadString(module, 60028, buffer, 16), 0);
}

// The composite's own names are read from the module's string table.
TEST_F(CompositeTest, CompositeNamesComeFromTheStringTable) {
    HINSTANCE module = LoaderFindModule("simplecomposite");
    ASSERT_NE(module, nullptr);
    auto* composite = new SimpleComposite();
    // The object name and the node name both come from id 60012, so changing that one string
    // changes both.
    EXPECT_EQ(WStr(composite->GetObjectName()).str(), Load(module, 60012));
    WStr nodeName;
    composite->InitNodeName(nodeName);
    EXPECT_EQ(nodeName.str(), Load(module, 60012));
    composite->DeleteThis();
}

}  // namespace
