#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

// The cell stepper behind MoveOffsetAnim and MoveSharedOffsetAnim: walks every cell of a
// `_NumColumns` x `_NumRows` sheet in turn, `_AnimSpeed` cells a second of frame time (at most one
// cell a frame; the remainder carries over), column by column and then row by row, writing the
// cell's offset to "_MainTex". Zero sheet sizes or no material leave it idle (logged at wake).
class CellOffsetAnim : public engine::Component {
public:
    float _AnimSpeed = 4.0f;
    int _NumColumns = 1;
    int _NumRows = 1;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Update() override;

    int column() const { return m_nColumn; }
    int row() const { return m_nRow; }

protected:
    virtual const char* animatorName() const = 0;
    // The material to animate (null: report and stay idle).
    virtual std::shared_ptr<engine::Material> TargetMaterial() = 0;

private:
    std::shared_ptr<engine::Material> m_material;
    float m_fCellW = 1.0f;
    float m_fCellH = 1.0f;
    float m_fTimer = 0.0f;
    int m_nColumn = 0;
    int m_nRow = 0;
    bool m_bReady = false;
};
