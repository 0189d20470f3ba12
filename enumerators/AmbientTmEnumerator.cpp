/*
 * Climbs from an object through its dependents, gathering the transforms met on the way to a scene
 * node. For each maker, proc first rolls chain and tms back to the branch the maker hangs from,
 * then lets Accept or AcceptComposite extend them, and notes in branch how much was added. Halting
 * at the node leaves its path in place, so AmbientTm is to be read after the walk.
 */
#include "enumerators/AmbientTmEnumerator.h"

#include "component/ComponentIterator.h"
#include "component/IComponent.h"
#include "host/app/CoreInterface.h"
#include "host/objects/Object.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"

AmbientTmEnumerator::AmbientTmEnumerator(ReferenceTarget* t, INode* n) : target(t), node(n) {}

AmbientTmEnumerator::~AmbientTmEnumerator() = default;

int AmbientTmEnumerator::proc(ReferenceMaker* rmaker) {
    LeaveFinishedBranches(rmaker);
    const int chainBefore = chain.Count();
    const int tmsBefore = tms.Count();
    const int answer = Accept(rmaker);
    // Only a maker whose dependents the walk visits next starts a branch.
    if (answer == DEP_ENUM_CONTINUE) branch.push_back({rmaker, chain.Count() - chainBefore, tms.Count() - tmsBefore});
    return answer;
}

void AmbientTmEnumerator::LeaveFinishedBranches(ReferenceMaker* rmaker) {
    // If composites A and B both use the target, B's arrival after A pops A, which B does not
    // refer to, and stops at the target, which it does.
    while (!branch.empty()) {
        const Climbed& last = branch.back();
        if (last.maker->IsRefTarget() && rmaker->LinkCount(static_cast<ReferenceTarget*>(last.maker)) > 0) return;
        // Additions are undone last in, first out, so a maker's share is the tail: with 4 in chain
        // and 1 added, index 3 goes.
        if (last.chainAdded > 0) chain.Delete(chain.Count() - last.chainAdded, last.chainAdded);
        if (last.tmsAdded > 0) tms.Delete(tms.Count() - last.tmsAdded, last.tmsAdded);
        branch.pop_back();
    }
}

int AmbientTmEnumerator::Accept(ReferenceMaker* rmaker) {
    if (rmaker == target) {
        chain.Append(1, &rmaker);
        return DEP_ENUM_CONTINUE;
    }
    auto* container = static_cast<IComponent*>(rmaker->GetInterface(I_COMPONENT));
    if (!container) {
        // Pipeline objects between the object and its node are climbed through.
        if (rmaker->SuperClassID() != NODE_SUPER_CLASS_ID) return DEP_ENUM_CONTINUE;
        auto* found = dynamic_cast<INode*>(rmaker);
        if (!found) return DEP_ENUM_SKIP;
        // A given node is matched whether or not it is selected.
        if (node ? found != node : !found->Selected()) return DEP_ENUM_SKIP;
        chain.Append(1, &rmaker);
        tmValid = true;
        const Matrix3 tm = found->GetObjTMAfterWSM(GetCOREInterface()->GetTime());
        tms.Append(1, &tm);
        return DEP_ENUM_HALT;
    }
    if (container->IsLeaf()) {
        chain.Append(1, &rmaker);  // a leaf wrapper adds no transform
        return DEP_ENUM_CONTINUE;
    }
    return AcceptComposite(rmaker, container);
}

int AmbientTmEnumerator::AcceptComposite(ReferenceMaker* rmaker, IComponent* container) {
    ComponentIterator* it = container->MakeIterator();
    if (!it) return DEP_ENUM_SKIP;
    it->First();
    if (it->IsDone()) {
        it->DeleteThis();
        return DEP_ENUM_SKIP;
    }
    // The climbed object is the last maker accepted on this branch.
    ReferenceMaker* climbed = chain.Count() > 0 ? chain[chain.Count() - 1] : nullptr;
    // The first match wins: an object shared by two selected components gets the transform of the
    // earlier one.
    for (; !it->IsDone(); it->Next()) {
        if (!it->Selected()) continue;
        Object* object = it->GetComponentObject();
        // Pipelines add nothing to chain, so the component's object is reduced to its base before
        // comparing; otherwise a modified component would not match.
        if (!object || static_cast<ReferenceMaker*>(object->FindBaseObject()) != climbed) continue;
        chain.Append(1, &rmaker);
        Matrix3 tm;
        if (Control* control = it->GetComponentControl()) {
            Interval valid = FOREVER;
            control->GetValue(0, &tm, valid, CTRL_RELATIVE);
        }
        // A component without a controller still adds an entry, tm as constructed.
        tms.Append(1, &tm);
        it->DeleteThis();
        return DEP_ENUM_CONTINUE;
    }
    it->DeleteThis();
    return DEP_ENUM_SKIP;
}

Matrix3 AmbientTmEnumerator::AmbientTm() {
    Matrix3 tm;
    tm.IdentityMatrix();
    // Innermost first: each outer transform applies after what is gathered
    // so far (row vectors, so it multiplies on the right).
    for (int i = 0; i < tms.Count(); ++i) tm = tm * tms[i];
    return tm;
}
