#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {
class GameObject;
}

// A GUI picture atlas: named cells of one texture, so GUI data names a picture ("ButtonGreen")
// instead of its texture coordinates. content/data/NAME.json holds
//   {"format": 1, "texture": "GuiSkin", "size": [1024, 1024],
//    "cells": {"Panel": {"rect": [x, y, w, h], "border": [left, top, right, bottom]}, ...}}
// with rectangles and borders (the unstretched edges of a sliced picture) in pixels from the
// top-left.
class GuiAtlas {
public:
    struct Cell {
        engine::Vector2 uvStart; // top-left, top-down texture coordinates
        engine::Vector2 uvEnd;   // bottom-right
        engine::Vector2 pixelSize;
        engine::Vector4 border; // left, top, right, bottom, pixels
    };

    // The atlas of that name, read once; null with `error` naming the file and key when it is
    // missing or bad.
    static std::shared_ptr<const GuiAtlas> Load(const std::string& name, std::string& error);
    // The named cell, or null.
    const Cell* Find(const std::string& cell) const;
    const engine::Vector2& size() const { return m_size; }
    const std::string& texture() const { return m_texture; }
    static void ClearCache();
    // The cell `cell` of atlas `atlas`, or null after an error naming both and the object.
    static const Cell* FindOrReport(const std::string& atlas, const std::string& cell,
                                    const engine::GameObject* context);

private:
    std::string m_texture;
    engine::Vector2 m_size;
    std::map<std::string, Cell, std::less<>> m_cells;
};
