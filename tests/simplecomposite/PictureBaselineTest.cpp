// The viewport picture of a fixed scene against the one stored in
// tests/data/baselines: a cart of boxes, a floor outline and four extruded
// wheels at the "Component" level, the wheels selected. Any change to what
// the viewport draws shows here and is reviewed with the new picture.
// Regenerate after an intended change with
//   TC_UPDATE_BASELINES=1 ctest --preset dev -R PictureBaseline
// and commit the rewritten file with the change.
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/GraphicsWindow.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/viewport/SvgWriter.h"
#include "host/viewport/ViewExp.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kBaseline = std::string(TC_SOURCE_DIR) + "/tests/data/baselines/cart.svg";

Matrix3 LookAt(const Point3& eye, const Point3& target) {
    const Point3 back = Normalize(eye - target);
    const Point3 right = Normalize(CrossProd(Point3(0, 0, 1), back));
    const Point3 up = CrossProd(back, right);
    return Inverse(Matrix3(right, up, back, eye));
}

Object* Wheel() {
    auto* wheel = new DerivedObject(CreateCircleShape(0.5f));
    wheel->AddModifier(new ExtrudeModifier(0.2f));
    return wheel;
}

std::string CartPicture() {
    Scene scene;
    auto* cart = new GeometryTestComposite();
    INode* node = scene.CreateNode(cart, L"Cart");
    node->SetSelected(true);
    cart->AddComponent(CreateBoxObject(2.0f, 3.0f, 0.8f), TransMatrix(Point3(0, 0, 0.6f)));
    cart->AddComponent(CreateBoxObject(0.8f, 0.8f, 0.6f), TransMatrix(Point3(-0.6f, 0, 1.4f)));
    cart->AddComponent(CreateRectangleShape(2.0f, 3.0f), TransMatrix(Point3(0, 0, 0.6f)));
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.05f, 1.25f}) {
            Matrix3 tm = RotateXMatrix(1.5707963f);
            tm.SetTrans(Point3(x, y, 0.5f));
            cart->SetSelected(cart->AddComponent(Wheel(), tm));
        }
    cart->SetSubObjLevel(1);

    ViewExp viewport(320, 200);
    GraphicsWindow* gw = viewport.getGW();
    gw->setView(LookAt(Point3(5.5f, -6.5f, 4.0f), Point3(0, 0, 0.6f)));
    gw->setPerspective(0.7f);
    cart->Display(0, node, &viewport, DISP_SUBOBJECT);
    std::string svg = SvgWriter().ToString(*gw);
    scene.Clear();
    theHold.Reset();
    return svg;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where the two texts differ, numbered from 1; 0 when equal.
int FirstDifferentLine(const std::string& a, const std::string& b, std::string& lineA, std::string& lineB) {
    std::istringstream ia(a), ib(b);
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(ia, lineA));
        const bool moreB = static_cast<bool>(std::getline(ib, lineB));
        if (!moreA && !moreB) return 0;
        if (!moreA) lineA = "(end of picture)";
        if (!moreB) lineB = "(end of picture)";
        if (!moreA || !moreB || lineA != lineB) return n;
    }
}

}  // namespace

TEST(PictureBaselineTest, TheCartLooksAsStored) {
    const std::string picture = CartPicture();
    const char* update = std::getenv("TC_UPDATE_BASELINES");
    if (update && *update && std::string(update) != "0") {
        std::ofstream(kBaseline, std::ios::binary) << picture;
        GTEST_SKIP() << "rewrote " << kBaseline << "; review and commit it";
    }
    const std::string stored = ReadFile(kBaseline);
    ASSERT_FALSE(stored.empty()) << kBaseline << " is missing; write it with TC_UPDATE_BASELINES=1";
    std::string now, was;
    const int line = FirstDifferentLine(picture, stored, now, was);
    EXPECT_EQ(line, 0) << "the picture differs from " << kBaseline << " at line " << line << ":\n  now:    " << now
                       << "\n  stored: " << was
                       << "\nIf the change is intended, regenerate it with\n  TC_UPDATE_BASELINES=1 ctest --preset dev "
                          "-R PictureBaseline\nand commit the new picture with the change.";
}
