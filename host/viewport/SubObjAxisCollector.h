// SubObjAxisCollector: the transform gizmo's side of SubObjAxisCallback. It
// keeps every centre and matrix reported, in order, and places the gizmo:
// at the mean of the centres for a selection centre, at each one for pivot
// centres.
#pragma once

#include "host/viewport/SubObjAxisCallback.h"

#include <vector>

class HOST_API SubObjAxisCollector : public SubObjAxisCallback {
public:
    explicit SubObjAxisCollector(int type = SO_CENTER_SELECTION) : type_(type) {}

    void Center(Point3 c, int id) override;
    void TM(Matrix3 tm, int id) override;
    int Type() override { return type_; }

    // The mean of the centres reported; the origin when there were none.
    Point3 SelectionCenter() const;

    struct Reported {
        int id;
        Point3 center;
        Matrix3 tm;
    };
    std::vector<Reported> centers;
    std::vector<Reported> tms;

private:
    int type_;
};
