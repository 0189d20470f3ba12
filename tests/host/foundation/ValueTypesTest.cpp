#include "host/foundation/Box3.h"
#include "host/foundation/Interval.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/WStr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kHalfPi = 1.57079632679f;

// ---- Interval ---------------------------------------------------------------

// FOREVER holds every time, NEVER and a default interval hold none.
TEST(IntervalTest, ForeverAndNever) {
    EXPECT_TRUE(FOREVER.IsInfinite());
    EXPECT_TRUE(FOREVER.InInterval(TIME_NegInfinity));
    EXPECT_TRUE(FOREVER.InInterval(TIME_PosInfinity));
    EXPECT_TRUE(FOREVER.InInterval(0));
    EXPECT_FALSE(FOREVER.Empty());

    for (const Interval& empty : {NEVER, Interval()}) {
        EXPECT_TRUE(empty.Empty());
        EXPECT_FALSE(empty.InInterval(TIME_NegInfinity));
        EXPECT_FALSE(empty.InInterval(0));
    }
    Interval i(0, 10);
    i.SetEmpty();
    EXPECT_EQ(i, NEVER);
}

// Intersection keeps the common part; nothing in common gives the empty interval.
TEST(IntervalTest, Intersection) {
    struct Case {
        Interval a, b, expected;
    };
    const std::vector<Case> cases = {
        {Interval(0, 10), Interval(5, 20), Interval(5, 10)},
        {Interval(5, 20), Interval(0, 10), Interval(5, 10)},
        {Interval(0, 10), Interval(10, 20), Interval(10, 10)},
        {Interval(0, 10), Interval(11, 20), NEVER},
        {Interval(0, 10), Interval(2, 3), Interval(2, 3)},
        {FOREVER, Interval(-4, 4), Interval(-4, 4)},
        {FOREVER, FOREVER, FOREVER},
        {NEVER, FOREVER, NEVER},
        {FOREVER, NEVER, NEVER},
    };
    for (const Case& c : cases) {
        const Interval r = c.a & c.b;
        EXPECT_EQ(r.Start(), c.expected.Start()) << c.a.Start() << ".." << c.a.End() << " & " << c.b.Start();
        EXPECT_EQ(r.End(), c.expected.End()) << c.a.Start() << ".." << c.a.End() << " & " << c.b.Start();
        Interval narrowed = c.a;
        narrowed &= c.b;
        EXPECT_EQ(narrowed, r);
    }
}

// An interval contains another only when both ends lie inside it; nothing contains the empty one.
TEST(IntervalTest, ContainsInterval) {
    const Interval i(0, 10);
    EXPECT_TRUE(i.InInterval(Interval(0, 10)));
    EXPECT_TRUE(i.InInterval(Interval(2, 3)));
    EXPECT_FALSE(i.InInterval(Interval(5, 11)));
    EXPECT_FALSE(i.InInterval(Interval(-1, 5)));
    EXPECT_FALSE(i.InInterval(NEVER));
    EXPECT_FALSE(NEVER.InInterval(Interval(0, 0)));
    EXPECT_TRUE(FOREVER.InInterval(FOREVER));

    Interval instant;
    instant.SetInstant(7);
    EXPECT_TRUE(instant.InInterval(7));
    EXPECT_FALSE(instant.InInterval(8));
}

// Class identifiers compare by both parts and order by the first part, then the second.
TEST(ClassIdTest, CompareAndOrder) {
    EXPECT_EQ(Class_ID(1, 2), Class_ID(1, 2));
    EXPECT_NE(Class_ID(1, 2), Class_ID(1, 3));
    EXPECT_NE(Class_ID(1, 2), Class_ID(2, 2));
    EXPECT_TRUE(Class_ID(1, 9) < Class_ID(2, 0));
    EXPECT_TRUE(Class_ID(1, 2) < Class_ID(1, 3));
    EXPECT_FALSE(Class_ID(1, 2) < Class_ID(1, 2));
}

// ---- Matrix3 ----------------------------------------------------------------

// A few affine transforms with rotation, non-uniform scale, shear and translation.
std::vector<Matrix3> SampleTransforms() {
    Matrix3 rotScaleMove = RotateZMatrix(0.7f) * ScaleMatrix(Point3(2, 3, 0.5f)) * TransMatrix(Point3(4, -5, 6));
    Matrix3 shear(Point3(1, 0.5f, 0), Point3(0, 1, 0.25f), Point3(0.3f, 0, 1), Point3(1, 2, 3));
    Matrix3 tilted = RotateXMatrix(0.3f) * RotateYMatrix(-1.1f) * TransMatrix(Point3(-2, 0, 9));
    return {Matrix3(), TransMatrix(Point3(1, 2, 3)), rotScaleMove, shear, tilted};
}

// The default matrix is the identity; Matrix3(false) is all zero.
TEST(Matrix3Test, IdentityAndZero) {
    const Matrix3 id;
    EXPECT_TRUE(id.IsIdentity());
    EXPECT_EQ(Point3(3, -4, 5) * id, Point3(3, -4, 5));
    EXPECT_EQ(idTM, id);

    const Matrix3 zero(false);
    EXPECT_FALSE(zero.IsIdentity());
    for (int r = 0; r < 4; ++r) EXPECT_EQ(zero.GetRow(r), Point3());
}

// Points are row vectors: p * M, with the translation in row 3 and ignored by VectorTransform.
TEST(Matrix3Test, RowVectorConvention) {
    const Matrix3 t = TransMatrix(Point3(1, 2, 3));
    EXPECT_EQ(t.GetRow(3), Point3(1, 2, 3));
    EXPECT_EQ(t.GetTrans(), Point3(1, 2, 3));
    EXPECT_EQ(Point3(10, 20, 30) * t, Point3(11, 22, 33));
    EXPECT_EQ(t.VectorTransform(Point3(10, 20, 30)), Point3(10, 20, 30));

    // A quarter turn about z takes the x axis to the y axis.
    EXPECT_TRUE((Point3(1, 0, 0) * RotateZMatrix(kHalfPi)).Equals(Point3(0, 1, 0)));
    EXPECT_EQ(Point3(1, 1, 1) * ScaleMatrix(Point3(2, 3, 4)), Point3(2, 3, 4));
}

// A * B applies A first, then B.
TEST(Matrix3Test, ProductAppliesLeftFirst) {
    const Matrix3 turn = RotateZMatrix(kHalfPi);
    const Matrix3 move = TransMatrix(Point3(1, 0, 0));
    EXPECT_TRUE((Point3(1, 0, 0) * (turn * move)).Equals(Point3(1, 1, 0)));
    EXPECT_TRUE((Point3(1, 0, 0) * (move * turn)).Equals(Point3(0, 2, 0)));

    const Point3 p(0.5f, -2, 7);
    for (const Matrix3& a : SampleTransforms())
        for (const Matrix3& b : SampleTransforms()) EXPECT_TRUE((p * (a * b)).Equals((p * a) * b, 1e-4f));

    Matrix3 m = turn;
    m *= move;
    EXPECT_EQ(m, turn * move);
}

// The in-place operations come after the transform already there.
TEST(Matrix3Test, InPlaceOperationsPostMultiply) {
    const Matrix3 base = SampleTransforms()[2];
    Matrix3 m = base;
    m.Translate(Point3(1, 2, 3));
    EXPECT_TRUE(m.Equals(base * TransMatrix(Point3(1, 2, 3))));

    m = base;
    m.RotateZ(0.4f);
    EXPECT_TRUE(m.Equals(base * RotateZMatrix(0.4f)));
    m = base;
    m.RotateX(0.4f);
    EXPECT_TRUE(m.Equals(base * RotateXMatrix(0.4f)));
    m = base;
    m.RotateY(0.4f);
    EXPECT_TRUE(m.Equals(base * RotateYMatrix(0.4f)));

    // Scale touches the translation only when asked to.
    m = base;
    m.Scale(Point3(2, 3, 4), true);
    EXPECT_TRUE(m.Equals(base * ScaleMatrix(Point3(2, 3, 4))));
    m = base;
    m.Scale(Point3(2, 3, 4));
    EXPECT_EQ(m.GetTrans(), base.GetTrans());
    EXPECT_TRUE(m.VectorTransform(Point3(1, 1, 1))
                    .Equals((base * ScaleMatrix(Point3(2, 3, 4))).VectorTransform(Point3(1, 1, 1)), 1e-4f));
}

// Inverse undoes the transform from either side; a singular matrix inverts to zero.
TEST(Matrix3Test, Inverse) {
    const Point3 p(3, -1, 2);
    for (const Matrix3& m : SampleTransforms()) {
        const Matrix3 inv = Inverse(m);
        EXPECT_TRUE((m * inv).Equals(Matrix3(), 1e-4f));
        EXPECT_TRUE((inv * m).Equals(Matrix3(), 1e-4f));
        EXPECT_TRUE(((p * m) * inv).Equals(p, 1e-4f));
    }
    const Matrix3 flat = ScaleMatrix(Point3(1, 0, 1)) * TransMatrix(Point3(1, 1, 1));
    EXPECT_EQ(Inverse(flat), Matrix3(false));
}

// ---- Box3 -------------------------------------------------------------------

// A new box is empty and contains nothing; adding points makes it their bounds.
TEST(Box3Test, GrowsFromEmpty) {
    Box3 b;
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.Contains(Point3()));
    b.EnlargeBy(5);
    EXPECT_TRUE(b.IsEmpty());

    b += Point3(1, 2, 3);
    EXPECT_FALSE(b.IsEmpty());
    EXPECT_TRUE(b.Contains(Point3(1, 2, 3)));
    b += Point3(-1, 5, 0);
    EXPECT_EQ(b.Min(), Point3(-1, 2, 0));
    EXPECT_EQ(b.Max(), Point3(1, 5, 3));
    EXPECT_EQ(b.Center(), Point3(0, 3.5f, 1.5f));
    EXPECT_EQ(b.Width(), Point3(2, 3, 3));
    EXPECT_FALSE(b.Contains(Point3(0, 6, 1)));

    b.EnlargeBy(1);
    EXPECT_EQ(b.Min(), Point3(-2, 1, -1));
    EXPECT_EQ(b.Max(), Point3(2, 6, 4));
}

// Adding an empty box changes nothing; adding to an empty box copies the other.
TEST(Box3Test, UnionWithEmpty) {
    const Box3 unit(Point3(0, 0, 0), Point3(1, 1, 1));
    Box3 b = unit;
    b += Box3();
    EXPECT_EQ(b, unit);

    Box3 e;
    e += unit;
    EXPECT_EQ(e, unit);
}

// Corner i takes x, y, z from the maximum for bits 0, 1, 2.
TEST(Box3Test, Corners) {
    const Box3 b(Point3(0, 10, 20), Point3(1, 11, 21));
    EXPECT_EQ(b[0], Point3(0, 10, 20));
    EXPECT_EQ(b[1], Point3(1, 10, 20));
    EXPECT_EQ(b[2], Point3(0, 11, 20));
    EXPECT_EQ(b[4], Point3(0, 10, 21));
    EXPECT_EQ(b[7], Point3(1, 11, 21));
}

// A transformed box bounds all eight transformed corners; an empty box stays empty.
TEST(Box3Test, Transform) {
    const Box3 b(Point3(-1, -1, 0), Point3(1, 1, 2));
    const Box3 moved = b * TransMatrix(Point3(10, 0, 0));
    EXPECT_EQ(moved.Min(), Point3(9, -1, 0));
    EXPECT_EQ(moved.Max(), Point3(11, 1, 2));

    const Box3 turned = b * RotateZMatrix(kHalfPi / 2);
    const float r = std::sqrt(2.0f);
    EXPECT_TRUE(turned.Min().Equals(Point3(-r, -r, 0), 1e-5f));
    EXPECT_TRUE(turned.Max().Equals(Point3(r, r, 2), 1e-5f));

    EXPECT_TRUE((Box3() * TransMatrix(Point3(1, 2, 3))).IsEmpty());
}

// ---- WStr -------------------------------------------------------------------

// A null pointer is the empty string, both when made and when compared.
TEST(WStrTest, NullIsEmpty) {
    const wchar_t* none = nullptr;
    WStr s(none);
    EXPECT_TRUE(s.isNull());
    EXPECT_EQ(s.Length(), 0);
    EXPECT_TRUE(s == none);
    s = L"x";
    EXPECT_FALSE(s == none);
    s = none;
    EXPECT_TRUE(s.isNull());
    EXPECT_EQ(WStr(L"ab") + WStr(L"cd"), WStr(L"abcd"));
}

// printf formats like swprintf, however long the text, and a null format gives the empty string.
TEST(WStrTest, Printf) {
    WStr s;
    s.printf(L"Row %d, %ls %.1f", 3, L"Column", 2.5);
    EXPECT_EQ(s, L"Row 3, Column 2.5");

    const std::wstring longText(5000, L'q');
    s.printf(L"<%ls>", longText.c_str());
    EXPECT_EQ(s.Length(), 5002);
    EXPECT_EQ(s.str(), L"<" + longText + L">");

    // Around the first buffer's size, where C runtimes disagree on what a
    // cut-short text answers (-1 or the full length).
    for (std::size_t length : {254u, 255u, 256u, 257u, 1023u, 1024u, 1025u, 10000u}) {
        std::wstring text;
        for (std::size_t i = 0; text.size() < length; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
        text.resize(length - 2);
        s.printf(L"%ls%d", text.c_str(), 42);
        EXPECT_EQ(s.str(), text + L"42") << length << " characters";
    }

    s.printf(nullptr);
    EXPECT_TRUE(s.isNull());
}

// A text as wchar_t from code points: a surrogate pair for a character past
// U+FFFF where wchar_t is 2 bytes wide.
std::wstring Wide(const std::u32string& chars) {
    std::wstring text;
    for (char32_t c : chars) {
        if (sizeof(wchar_t) == 2 && c >= 0x10000) {
            text.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<wchar_t>(c));
        }
    }
    return text;
}

// UTF-8 in and out: every length of sequence, and each kind of fault (a
// byte no sequence starts with, a cut-off sequence, a longer form than
// needed, a surrogate, a value past U+10FFFF) one U+FFFD, the text after it
// read anew.
TEST(WStrTest, Utf8BothWays) {
    struct Case {
        const char* utf8;
        std::u32string text;
        bool valid;
    };
    const Case cases[] = {
        {"", U"", true},
        {"plain.scene", U"plain.scene", true},
        {"caf\xC3\xA9.scene", U"caf\u00E9.scene", true},
        {"\xE4\xB8\xAD\xEF\xBF\xBD", U"\u4E2D\uFFFD", true},
        {"a\xF0\x9F\x98\x80"
         "b",
         U"a\U0001F600b", true},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
        {"a\x80"
         "b",
         U"a\uFFFDb", false},
        {"a\xFF"
         "b",
         U"a\uFFFDb", false},
        {"a\xC3", U"a\uFFFD", false},
        {"a\xE4\xB8z", U"a\uFFFDz", false},
        {"\xC0\xAF", U"\uFFFD\uFFFD", false},
        {"\xE0\x80\xAF", U"\uFFFD", false},
        {"\xED\xA0\x80", U"\uFFFD", false},
        {"\xF4\x90\x80\x80", U"\uFFFD", false},
    };
    for (const Case& c : cases) {
        bool valid = !c.valid;
        const WStr text = WStr::FromUtf8(c.utf8, &valid);
        EXPECT_EQ(text.str(), Wide(c.text)) << c.utf8;
        EXPECT_EQ(valid, c.valid) << c.utf8;
        if (c.valid) {
            EXPECT_EQ(text.ToUtf8(), c.utf8);
        }
    }
    EXPECT_TRUE(WStr::FromUtf8(nullptr).isNull());
    // Lone surrogates going out, on either width of wchar_t.
    std::wstring lone = L"x";
    lone.push_back(static_cast<wchar_t>(0xDC00));
    lone.push_back(static_cast<wchar_t>(0xD800));
    EXPECT_EQ(WStr(lone).ToUtf8(), "x\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
