#pragma once

#include <cstdint>

#include "MatrixCell.h"

namespace test_support {

// A grid cell holding one byte; 0 is the empty cell. Compare is the
// difference of the two bytes. It is never mirrored, flipped or turned.
class ByteCell : public matrix::IMatrixCell {
public:
    uint8_t value = 0;

    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    ql::ICell* NewInstance() override { return new ByteCell(); }
    void CopyFrom(ql::ICell* other) override { value = static_cast<ByteCell*>(other)->value; }
    int Compare(ql::ICell* other) override { return value - static_cast<ByteCell*>(other)->value; }
    void SetMirror(bool) override {}
    void SetFlip(bool) override {}
    void SetRotation(int) override {}
    bool IsMirrored() override { return false; }
    bool IsFlipped() override { return false; }
    int GetRotation() override { return 0; }
};

}  // namespace test_support
