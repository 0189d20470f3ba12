// AmbientTmEnumerator: finds the ambient transform of an object.
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Tab.h"
#include "host/refs/Reference.h"

#include <vector>

class IComponent;
class INode;

/// Finds the ambient transform of an object, the one that maps the object's
/// own space into world space. Handed to the object's DoEnumDependents, it
/// climbs through modifier pipelines and leaf wrappers, through enclosing
/// composites that hold the climbed object as a selected component
/// (collecting that component's transform), up to a scene node: the one
/// given, or the first selected node met when none is given. A composite
/// that does not hold the climbed object as a selected component, and any
/// other node, cut their branch off; what a branch cut off had collected is
/// dropped again, so only the path that reached the node counts. It holds
/// no reference on what it points to.
///
///     AmbientTmEnumerator find(object, nullptr);
///     object->DoEnumDependents(&find);
///     if (find.TmIsValid()) world = find.AmbientTm() * nodeTM;
/// @ingroup enumerators
class COMPOSITE_API AmbientTmEnumerator : public DependentEnumProc {
public:
    /// A walk up from target to node, or to the first selected node met
    /// when node is null.
    AmbientTmEnumerator(ReferenceTarget* target, INode* node);
    ~AmbientTmEnumerator() override;
    /// One step of the walk: DEP_ENUM_CONTINUE to climb on through rmaker,
    /// DEP_ENUM_SKIP to cut its branch off, DEP_ENUM_HALT once the node is
    /// reached.
    int proc(ReferenceMaker* rmaker) override;

    /// The collected transforms composed, innermost first: the identity when
    /// none was collected. Meaningful once TmIsValid() answers true.
    Matrix3 AmbientTm();
    /// Whether the walk reached the node.
    bool TmIsValid() const { return tmValid; }
    /// The makers accepted on the way up: the target first, the node last.
    const Tab<ReferenceMaker*>& Chain() const { return chain; }

private:
    // A maker on the walk's current branch, with what it added.
    struct Climbed {
        ReferenceMaker* maker;
        int chainAdded;
        int tmsAdded;
    };
    int Accept(ReferenceMaker* rmaker);
    int AcceptComposite(ReferenceMaker* rmaker, IComponent* container);
    // Drops the branches the walk is done with: rmaker refers to the maker
    // the walk reached it from.
    void LeaveFinishedBranches(ReferenceMaker* rmaker);

    Tab<ReferenceMaker*> chain;
    Tab<Matrix3> tms;
    ReferenceTarget* target;
    INode* node;
    bool tmValid = false;
    std::vector<Climbed> branch;
};
