#include "component/ComponentIterator.h"
#include "component/IComponent.h"
#include "host/graphics/UIColors.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "simplecomposite/SimpleCompositeIterator.h"
#include "simplecomposite/SimpleCompositeReverseIterator.h"
#include "support/CompositeFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IteratorTest : public CompositeTest {
protected:
    void TearDown() override {
        if (composite) composite->DeleteThis();
        CompositeTest::TearDown();
    }

    // Adds one component per letter: V valid, O no object, C no controller, N neither.
    void Build(const std::string& layout) {
        for (char kind : layout) {
            Object* object = kind == 'V' || kind == 'C' ? new TestObject() : nullptr;
            Control* control = kind == 'V' || kind == 'O' ? new FixedMatrix3Control() : nullptr;
            AddComponent(*composite, object, control);
        }
    }

    // The component numbers a walk yields; frees the iterator.
    static std::vector<int> Walk(ComponentIterator* it) {
        std::vector<int> seen;
        for (it->First(); !it->IsDone(); it->Next()) seen.push_back(it->SubObjIndex());
        it->DeleteThis();
        return seen;
    }

    ExposedComposite* composite = new ExposedComposite();
};

// Both walks yield exactly the components that have an object and a controller, in column order and reversed.
TEST_F(IteratorTest, WalksSkipInvalidComponents) {
    struct Case {
        const char* layout;
        std::vector<int> forward;
    };
    const Case cases[] = {
        {"VCV", {0, 2}}, {"VOV", {0, 2}}, {"VNV", {0, 2}}, {"CVV", {1, 2}},   {"VVO", {0, 1}},
        {"NCO", {}},     {"V", {0}},      {"", {}},        {"OVCCV", {1, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layout);
        composite->DeleteThis();
        composite = new ExposedComposite();
        Build(k.layout);
        EXPECT_EQ(Walk(composite->MakeIterator()), k.forward);
        const std::vector<int> backward(k.forward.rbegin(), k.forward.rend());
        EXPECT_EQ(Walk(composite->MakeReverseIterator()), backward);
    }
}

// The walks hand out the current component's object and controller.
TEST_F(IteratorTest, WalkYieldsTheComponentsThemselves) {
    Build("VCV");
    ComponentIterator* it = composite->MakeIterator();
    it->First();
    EXPECT_EQ(it->GetComponentObject(), composite->RefRow(0)[0]);
    EXPECT_EQ(it->GetComponentControl(), composite->RefRow(1)[0]);
    it->Next();
    EXPECT_EQ(it->GetComponentObject(), composite->RefRow(0)[2]);
    EXPECT_EQ(it->GetComponentControl(), composite->RefRow(1)[2]);
    it->DeleteThis();

    ComponentIterator* back = composite->MakeReverseIterator();
    EXPECT_EQ(back->SubObjIndex(), 2);  // positioned at construction
    EXPECT_EQ(back->GetComponentObject(), composite->RefRow(0)[2]);
    back->DeleteThis();
}

// On an empty composite the forward walk is done after First() and the reverse one from construction.
TEST_F(IteratorTest, EmptyCompositeWalksAreDone) {
    ComponentIterator* forward = composite->MakeIterator();
    forward->First();
    EXPECT_TRUE(forward->IsDone());
    forward->DeleteThis();

    ComponentIterator* reverse = composite->MakeReverseIterator();
    EXPECT_TRUE(reverse->IsDone());
    EXPECT_EQ(reverse->SubObjIndex(), -1);
    reverse->DeleteThis();
}

// A forward iterator used without First() sits on component 0, valid or not.
TEST_F(IteratorTest, ForwardIteratorStartsAtZeroWithoutFirst) {
    Build("CV");
    ComponentIterator* it = composite->MakeIterator();
    EXPECT_FALSE(it->IsDone());
    EXPECT_EQ(it->SubObjIndex(), 0);
    EXPECT_EQ(it->GetComponentObject(), composite->RefRow(0)[0]);
    EXPECT_EQ(it->GetComponentControl(), nullptr);
    it->Next();
    EXPECT_EQ(it->SubObjIndex(), 1);
    it->DeleteThis();
}

// The forward walk reads the column count at every step: a component appended during the walk is reached.
TEST_F(IteratorTest, ComponentAppendedDuringWalkIsReached) {
    Build("VV");
    std::vector<int> seen;
    ComponentIterator* it = composite->MakeIterator();
    for (it->First(); !it->IsDone(); it->Next()) {
        seen.push_back(it->SubObjIndex());
        if (it->SubObjIndex() == 1) AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    }
    it->DeleteThis();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

// An undone addition takes its column back: a forward iterator standing on
// or before it is then done there, and never reads past the rows.
TEST_F(IteratorTest, AColumnTakenBackByAnUndoEndsTheWalk) {
    for (int standOn : {1, 2}) {
        SCOPED_TRACE(standOn);
        composite->DeleteThis();
        composite = new ExposedComposite();
        Build("V");
        Matrix3 value, parent, old;
        theHold.Begin();
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(static_cast<IComponent*>(composite)->Add(0, new TestObject(), WStr(L"Added"), value, parent,
                                                                 old, nullptr));
        theHold.Accept(L"Add");
        ComponentIterator* it = composite->MakeIterator();
        it->First();
        while (it->SubObjIndex() < standOn) it->Next();
        ASSERT_FALSE(it->IsDone());
        ASSERT_TRUE(theHold.Undo());
        ASSERT_EQ(composite->NumRefCols(), 1);
        EXPECT_TRUE(it->IsDone());
        it->Next();
        EXPECT_TRUE(it->IsDone());
        it->DeleteThis();
        theHold.Reset();
    }
}

// Hidden components are still walked; display follows the hidden flag and the colour the selected flag only.
TEST_F(IteratorTest, FlagsDecideDisplayNotTheWalk) {
    struct Case {
        bool selected, hidden;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& k : cases) {
        const int i = AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
        composite->selBits.Set(i, k.selected);
        composite->hiddenBits.Set(i, k.hidden);
    }
    ASSERT_NE(GetUIColor(0), GetUIColor(1));

    int walked = 0;
    ComponentIterator* it = composite->MakeIterator();
    for (it->First(); !it->IsDone(); it->Next(), ++walked) {
        const Case& k = cases[it->SubObjIndex()];
        SCOPED_TRACE(it->SubObjIndex());
        EXPECT_EQ(it->Selected(), k.selected);
        EXPECT_EQ(it->Hidden(), k.hidden);
        for (ULONG flags : {0ul, 1ul, 0xFFFFFFFFul}) {
            EXPECT_EQ(it->WantsDisplay(flags), !k.hidden);
            EXPECT_EQ(it->DisplayColor(flags, nullptr, nullptr), GetUIColor(k.selected ? 1 : 0));
        }
    }
    it->DeleteThis();
    EXPECT_EQ(walked, 4);
}

// The current component's name comes from the composite's name table.
TEST_F(IteratorTest, ComponentNames) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(), L"Wheel");
    AddComponent(*composite, new TestObject(), nullptr, L"Hole");
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(), L"Axle");
    std::vector<std::wstring> names;
    ComponentIterator* it = composite->MakeReverseIterator();
    for (; !it->IsDone(); it->Next()) names.push_back(it->GetComponentName().str());
    it->DeleteThis();
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Axle", L"Wheel"}));
}

// Every accessor throws the Tab range error once a walk has run off either end.
TEST_F(IteratorTest, AccessorsThrowWhenDone) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(), L"Only");
    ComponentIterator* iterators[] = {composite->MakeIterator(), composite->MakeReverseIterator()};
    for (ComponentIterator* it : iterators) {
        it->First();
        ASSERT_FALSE(it->IsDone());
        it->Next();
        ASSERT_TRUE(it->IsDone());
        SCOPED_TRACE(it->SubObjIndex());
        EXPECT_THROW(it->GetComponentObject(), TabOutOfRangeException);
        EXPECT_THROW(it->GetComponentControl(), TabOutOfRangeException);
        EXPECT_THROW(it->GetComponentName(), TabOutOfRangeException);
        // The flag reads are not table reads: past the walk there is no component, so no flag.
        EXPECT_FALSE(it->Selected());
        EXPECT_FALSE(it->Hidden());
        it->DeleteThis();
    }
}

// An iterator made over no composite walks as one over an empty composite:
// done at once, its accessors failing as past the end of a walk.
TEST_F(IteratorTest, AnIteratorOverNoCompositeIsAnEmptyWalk) {
    ComponentIterator* iterators[] = {SimpleCompositeIterator::CreateSimpleCompositeIterator(nullptr),
                                      new SimpleCompositeReverseIterator(nullptr)};
    INode node;
    for (ComponentIterator* it : iterators) {
        ASSERT_NE(it, nullptr);
        it->First();
        EXPECT_TRUE(it->IsDone());
        it->Next();
        EXPECT_TRUE(it->IsDone());
        EXPECT_THROW(it->GetComponentObject(), TabOutOfRangeException);
        EXPECT_THROW(it->GetComponentControl(), TabOutOfRangeException);
        EXPECT_THROW(it->GetComponentName(), TabOutOfRangeException);
        EXPECT_THROW(it->GetComponentINode(0, &node), TabOutOfRangeException);
        EXPECT_FALSE(it->Selected());
        EXPECT_FALSE(it->Hidden());
        EXPECT_EQ(it->GetComponent(nullptr, 0), nullptr);
        it->DeleteThis();
    }
}

// GetComponent answers the IComponent of a nested container (found through the base object), null for a plain object.
TEST_F(IteratorTest, GetComponentFindsNestedContainers) {
    auto* nested = new SimpleComposite();
    auto* behindPipeline = new SimpleComposite();  // a pipeline's base; not referenced, the test owns it
    auto* pipeline = new TestObject();
    pipeline->SetBase(behindPipeline);
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    AddComponent(*composite, nested, new FixedMatrix3Control());
    AddComponent(*composite, pipeline, new FixedMatrix3Control());

    struct Case {
        IComponent* component;
        void* refArray;
    };
    const Case expected[] = {
        {nullptr, nullptr},
        {static_cast<IComponent*>(nested), static_cast<IRefArray*>(nested)},
        {static_cast<IComponent*>(behindPipeline), static_cast<IRefArray*>(behindPipeline)},
    };
    ComponentIterator* it = composite->MakeIterator();
    for (it->First(); !it->IsDone(); it->Next()) {
        const Case& k = expected[it->SubObjIndex()];
        SCOPED_TRACE(it->SubObjIndex());
        EXPECT_EQ(it->GetComponent(nullptr, I_REFARRAY), k.component);
        void* iface = &iface;  // must be overwritten, even with null
        EXPECT_EQ(it->GetComponent(&iface, I_REFARRAY), k.component);
        EXPECT_EQ(iface, k.refArray);
    }
    it->DeleteThis();
    behindPipeline->DeleteThis();
}

// The component node stands for the given node with the component's transform; disposing frees only such a node.
TEST_F(IteratorTest, ComponentNodeCarriesTheTransform) {
    const Matrix3 placement = TransMatrix(Point3(4, 5, 6)) * RotateZMatrix(0.5f);
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(placement));
    INode node;
    ComponentIterator* it = composite->MakeIterator();
    it->First();

    INode* made = it->GetComponentINode(160, &node);
    auto* transformed = dynamic_cast<INodeTransformed*>(made);
    ASSERT_NE(transformed, nullptr);
    EXPECT_EQ(transformed->GetActualINode(), &node);
    EXPECT_TRUE(transformed->GetTransform().Equals(placement));

    const long live = TavloHeap::LiveBlocks();
    it->DisposeComponentINode(made);
    EXPECT_EQ(TavloHeap::LiveBlocks(), live - 1);
    it->DisposeComponentINode(&node);  // an ordinary node is not the iterator's to free
    it->DisposeComponentINode(nullptr);
    EXPECT_EQ(TavloHeap::LiveBlocks(), live - 1);
    it->DeleteThis();
}

// The component node carries the component's transform at the time it is asked for.
TEST_F(IteratorTest, ComponentNodeUsesTheTimeAskedFor) {
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, TransMatrix(Point3(0, 0, 0)));
    keyed->SetKey(100, TransMatrix(Point3(10, 0, 0)));
    AddComponent(*composite, new TestObject(), keyed);
    INode node;
    ComponentIterator* it = composite->MakeIterator();
    it->First();
    for (TimeValue t : {0, 50, 100}) {
        SCOPED_TRACE(t);
        auto* transformed = dynamic_cast<INodeTransformed*>(it->GetComponentINode(t, &node));
        ASSERT_NE(transformed, nullptr);
        EXPECT_TRUE(transformed->GetTransform().GetTrans().Equals(Point3(static_cast<float>(t) / 10.0f, 0, 0)));
        it->DisposeComponentINode(transformed);
    }
    it->DeleteThis();
}

// Every way of making an iterator answers null when memory runs out, and DeleteThis gives the memory back.
TEST_F(IteratorTest, IteratorAllocation) {
    using Maker = ComponentIterator* (*)(SimpleComposite*);
    const Maker makers[] = {
        [](SimpleComposite* c) -> ComponentIterator* { return c->MakeIterator(); },
        [](SimpleComposite* c) -> ComponentIterator* { return c->MakeReverseIterator(); },
        [](SimpleComposite* c) -> ComponentIterator* {
            return SimpleCompositeIterator::CreateSimpleCompositeIterator(c);
        },
    };
    for (Maker make : makers) {
        TavloHeap::FailNextAllocations(1);
        EXPECT_EQ(make(composite), nullptr);
        TavloHeap::FailNextAllocations(0);

        const long live = TavloHeap::LiveBlocks();
        ComponentIterator* it = make(composite);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(TavloHeap::LiveBlocks(), live + 1);
        it->DeleteThis();
        EXPECT_EQ(TavloHeap::LiveBlocks(), live);
    }
}

// While the composite is locked every walk is done at once; unlocking brings the components back.
TEST_F(IteratorTest, LockedCompositeLooksEmpty) {
    Build("VV");
    ComponentIterator* earlyReverse = composite->MakeReverseIterator();

    composite->LockComponent();
    EXPECT_NE(composite->GetAFlag() & 0x00080000ul, 0ul);
    EXPECT_TRUE(composite->IsComponentLocked());
    ComponentIterator* forward = composite->MakeIterator();
    forward->First();
    EXPECT_TRUE(forward->IsDone());
    ComponentIterator* reverse = composite->MakeReverseIterator();
    EXPECT_TRUE(reverse->IsDone());
    EXPECT_TRUE(earlyReverse->IsDone());

    composite->UnlockComponent();
    EXPECT_EQ(composite->GetAFlag() & 0x00080000ul, 0ul);
    EXPECT_FALSE(composite->IsComponentLocked());
    EXPECT_FALSE(earlyReverse->IsDone());
    earlyReverse->DeleteThis();
    forward->DeleteThis();
    reverse->DeleteThis();
    EXPECT_EQ(Walk(composite->MakeIterator()), (std::vector<int>{0, 1}));
    EXPECT_EQ(Walk(composite->MakeReverseIterator()), (std::vector<int>{1, 0}));
}

}  // namespace
