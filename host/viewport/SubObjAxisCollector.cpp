/*
 * Stores reported centres and matrices in separate lists; only the centres enter the mean.
 */
#include "host/viewport/SubObjAxisCollector.h"

void SubObjAxisCollector::Center(Point3 c, int id) { centers.push_back({id, c, Matrix3()}); }

void SubObjAxisCollector::TM(Matrix3 tm, int id) { tms.push_back({id, tm.GetTrans(), tm}); }

Point3 SubObjAxisCollector::SelectionCenter() const {
    // Avoids a division by zero.
    if (centers.empty()) return Point3();
    Point3 sum;
    for (const Reported& r : centers) sum += r.center;
    return sum / static_cast<float>(centers.size());
}
