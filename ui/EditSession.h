// EditSession: the editing user interface of the composite whose parameters
// are open, and the state it keeps between the host's calls: the refills of
// the component list that wait for an undo or a batch to end, and what
// "Adjust Geometry" saved at its start to give back at its end. It is the
// composites' editor (simplecomposite/CompositeEditor.h), installed by the
// library's entry point; the statics the composite's interface names (ip,
// editObj, the pages, the command modes, insertPtAdjustActive) stay on
// SimpleComposite, where derived plug-ins use them.
#pragma once

#include "host/app/TransformSettings.h"
#include "host/foundation/BitArray.h"
#include "simplecomposite/CompositeEditor.h"

struct NotifyInfo;

namespace tavlo {

class EditSession final : public CompositeEditor {
public:
    EditSession() = default;
    // A session that goes uninstalls itself: composites then find no editor.
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    void BeginEditParams(SimpleComposite& composite, IObjParam* editing, ULONG flags) override;
    void EndEditParams(SimpleComposite& composite, IObjParam* editing, ULONG flags) override;
    void LetGoOfEditing(SimpleComposite& composite) override;
    void FillList(SimpleComposite& composite) override;
    void RefillList(SimpleComposite& composite) override;
    void SelectFromList(SimpleComposite& composite) override;
    void UpdateButtons(SimpleComposite& composite, int selectedCount) override;
    void SetAdjustGeometry(SimpleComposite& composite, bool on, int flags) override;
    void BeginRefillBatch() override;
    void EndRefillBatch() noexcept override;

private:
    // The refills of the edited composite's list that wait: for the end of
    // the undo or redo running, or of the outermost batch.
    struct WaitingRefills {
        bool undoing = false;
        int batches = 0;
        bool waiting = false;
    };
    WaitingRefills waiting_;
    WaitingRefills& Waiting();
    // Does the refill that waited, if one did.
    void RefillWaitingList();

    // What "Adjust Geometry" saved when it began.
    struct AdjustStart {
        // The composite that turned the mode on; another one turned off
        // never took its selection or level from it.
        const SimpleComposite* owner = nullptr;
        int subObjLevel = 0;
        BitArray selBits;
        bool levelForced = false;
        int refCoordSys[kTransformKinds] = {};
        int axis[kTransformKinds] = {};
        int centre[kCentreKinds] = {};
        int currentCentre = 0;
    };
    AdjustStart adjustStart_;
    void LeaveAdjustGeometry(SimpleComposite& composite, int flags);

    // Registered (with the session as parameter) while a composite's
    // parameters are open: a node leaving the scene that was the last one
    // showing that composite ends its editing; the start and end of an undo
    // or redo, between which the list's refills wait.
    static void NodeLeaving(void* param, NotifyInfo* info);
    static void UndoRunning(void* param, NotifyInfo* info);
};

}  // namespace tavlo
