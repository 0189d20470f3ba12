// ComponentTable: the component rows of one SimpleComposite seen as one
// table: column i is component i, its object and controller in the two
// reference rows, its name entry, and its selected and hidden bits. The rows
// themselves stay members of the composite (derived classes use them); the
// table holds them by reference and is what the library's own pieces (the
// undo records, the load fix-up, the walks through ComponentRecords) go
// through, so that none of them needs to reach into the composite.
//
// It is also the ComponentRecords view the composite's walks read, and it
// keeps the load fix-up that is waiting for the composite's slots and the
// controller whose placement the next Add keeps.
#pragma once

#include "component/ComponentRecords.h"
#include "host/foundation/BitArray.h"
#include "host/foundation/NameTab.h"
#include "host/foundation/Tab.h"
#include "host/foundation/Types.h"

class SimpleComposite;

namespace tavlo {

class CompositeLoadFixUp;

class ComponentTable final : public ComponentRecords {
public:
    // The flag arrays grow in whole steps of this many bits.
    static constexpr int kFlagGrowth = 64;

    ComponentTable(const SimpleComposite& owner, Tab<ReferenceTarget*>& objects, Tab<ReferenceTarget*>& controls,
                   NameTab& names, BitArray& selected, BitArray& hidden, MtlID& assignedMtlID);
    ~ComponentTable();
    ComponentTable(const ComponentTable&) = delete;
    ComponentTable& operator=(const ComponentTable&) = delete;

    // Through the owner's GetOpTM, which derived classes may replace.
    void Place(TimeValue t, int i, Matrix3& tm, Interval* valid) const override;

    Tab<ReferenceTarget*>& Objects() { return rowObjects_; }
    Tab<ReferenceTarget*>& Controls() { return rowControls_; }
    NameTab& Names() { return rowNames_; }
    const NameTab& Names() const { return rowNames_; }
    BitArray& SelectedBits() { return rowSelected_; }
    BitArray& HiddenFlags() { return rowHidden_; }

    // Sets bit i of the selected flags (nothing outside them); answers what it was.
    bool SetSelected(int i, bool on);
    // Flips the hidden flag of each listed column (nothing outside the flags).
    void ToggleHidden(const int* columns, int count);

    // Grows both flag arrays, in whole steps, to hold at least columns bits;
    // they never shrink here, so flags restored by a load survive.
    void GrowFlags(int columns);
    // Gives every column its name entry, and no name entry more.
    void MatchNames();
    // Takes the columns from column on off again when every one of them is
    // empty, with the name entries past names and the flag bits past the
    // given sizes (which are never below what the remaining columns need);
    // answers whether it did. Allocates nothing.
    bool TakeOffEmptyColumns(int column, int names, int selSize, int hiddenSize) noexcept;
    // Cuts the rows back to columns and the names to names entries, when
    // they grew past them. Allocates nothing.
    void CutBack(int columns, int names) noexcept;

    // The material ID last given to the whole composite (0xFFFF: none).
    MtlID& AssignedMtlID() { return assignedMtlID_; }

    // Names, while one lives, a controller that already places a new
    // component in the composite's space as it should stay at every time (a
    // clone's copy of its source's): the object form of Add given it then
    // takes it as it is instead of re-parenting it, which would set it again
    // from one time's value.
    class KeptPlacement {
    public:
        KeptPlacement(ComponentTable& table, const Control* ctrl) : table_(table) { table_.keptPlacement_ = ctrl; }
        ~KeptPlacement() { table_.keptPlacement_ = nullptr; }
        KeptPlacement(const KeptPlacement&) = delete;
        KeptPlacement& operator=(const KeptPlacement&) = delete;

    private:
        ComponentTable& table_;
    };
    // True when ctrl (not null), given to Add, is the one named; the name is
    // used up either way.
    bool TakeKeptPlacement(const Control* ctrl) {
        const bool named = ctrl && ctrl == keptPlacement_;
        keptPlacement_ = nullptr;
        return named;
    }

    // The load fix-up that lists the composite, until it has run.
    CompositeLoadFixUp* PendingFixUp() const { return fixUp_; }
    void SetPendingFixUp(CompositeLoadFixUp* fixUp) { fixUp_ = fixUp; }

private:
    const SimpleComposite& owner_;
    Tab<ReferenceTarget*>& rowObjects_;
    Tab<ReferenceTarget*>& rowControls_;
    NameTab& rowNames_;
    BitArray& rowSelected_;
    BitArray& rowHidden_;
    MtlID& assignedMtlID_;
    CompositeLoadFixUp* fixUp_ = nullptr;
    const Control* keptPlacement_ = nullptr;
};

}  // namespace tavlo
