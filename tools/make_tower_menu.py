#!/usr/bin/env python3
"""Writes the tower menu and the research menu of the in-stage GUI: their pictures, material and
templates.

    python3 tools/make_tower_menu.py [--out-dir content]

Pictures (content/textures/TowerMenu.png, four 64 x 64 cells side by side): the upgrade button
(a green disc with a white arrow up), its inactive look (the same in grey), the sell button (a gold
coin with a red arrow down) and the research thinking icon (a light bulb). Templates:
  TowerMenu         the two-button menu (GUIMenuTowerSelect) placed in GUIpanel; buttons are 40
                    units across (80 pixels in a 720-pixel window), set 56 x 40 units apart
  TowerIconUpgrade  the icon a bought upgrade leaves over its tower (GUIIconUpgrade)
  TowerBrainMenu    the research menu (GUIMenuTowerBrain) placed in GUIpanel: one button per tower
                    the research building can offer, each with its inactive look ("Tower-off") and
                    its price ("Price"), and the thinking icon shown beside a running research
The texts use the GUI font at half a unit a pixel, like the rest of GUIpanel. Only the standard
library is used (the painter is tools/make_towers.py's).
"""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_towers import Canvas  # noqa: E402

CELL = 64
CELLS = ["Upgrade", "UpgradeOff", "Sell", "Think"]
BUTTON = 40          # button size in GUI units
MENU_SIZE = [56, 40]  # _TowerMenuSize: the buttons' spacing (half of it each side of the tower)
OFFSET = [8, 8]       # _TowerOffset
GUI_BUTTON = {"layer": 8, "tag": "GUIButton"}


def uv(name):
    i = CELLS.index(name)
    n = len(CELLS)
    return [i / n, 0.0], [(i + 1) / n, 1.0]


def paint():
    c = Canvas(CELL * len(CELLS), CELL)
    cx, cy, r = CELL / 2, CELL / 2, CELL / 2 - 3

    def arrow_up(ox, colour):
        c.polygon([(ox + 32, 12), (ox + 50, 32), (ox + 39, 32), (ox + 39, 50), (ox + 25, 50), (ox + 25, 32),
                   (ox + 14, 32)], colour)

    for i, (rim, face) in enumerate([((0.1, 0.45, 0.12), (0.3, 0.8, 0.3)), ((0.3, 0.3, 0.3), (0.55, 0.55, 0.55))]):
        ox = i * CELL
        c.circle(ox + cx, cy, r, rim)
        c.circle(ox + cx, cy, r - 4, face, shade=lambda x, y, f=face, o=ox: tuple(
            min(1.0, v * (1.25 - 0.5 * math.hypot(x - o - 24, y - 22) / CELL)) for v in f))
        arrow_up(ox, (1.0, 1.0, 1.0) if i == 0 else (0.78, 0.78, 0.78))
    ox = 2 * CELL
    c.circle(ox + cx, cy, r, (0.6, 0.42, 0.05))
    c.circle(ox + cx, cy, r - 4, (1.0, 0.82, 0.25), shade=lambda x, y: tuple(
        min(1.0, v * (1.2 - 0.45 * math.hypot(x - 2 * CELL - 24, y - 22) / CELL)) for v in (1.0, 0.82, 0.25)))
    c.ring(ox + cx, cy, r - 9, r - 12, (0.8, 0.6, 0.1))
    c.polygon([(ox + 32, 52), (ox + 50, 32), (ox + 39, 32), (ox + 39, 14), (ox + 25, 14), (ox + 25, 32),
               (ox + 14, 32)], (0.85, 0.15, 0.1))
    ox = 3 * CELL
    c.circle(ox + cx, 26, 18, (1.0, 0.95, 0.55))
    c.circle(ox + cx - 5, 20, 6, (1.0, 1.0, 0.9))
    c.rect(ox + 24, 42, ox + 40, 54, (0.55, 0.55, 0.6))
    for y in (45, 50):
        c.rect(ox + 24, y, ox + 40, y + 1, (0.3, 0.3, 0.35))
    return c


def picture(name, cell, size, z, extra=None):
    start, end = uv(cell)
    o = {"name": name, "layer": 5, "position": [0, 0, z], "components": [
        {"type": "MeshRenderer", "material": "TowerMenu"},
        {"type": "FastGUITextureC", "_Atlas": "", "UvStart": start, "UvEnd": end, "Zaczepienie": "Center",
         "Wymiary": [size, size]}]}
    if extra:
        o["components"] += extra
    return o


def ring(prefix, z):
    return [
        {"name": prefix + "RingBack", "layer": 5, "position": [0, 0, z], "scale": [0.4, 0.4, 1], "components": [
            {"type": "MeshFilter", "mesh": "GuiRing"}, {"type": "MeshRenderer", "material": "GuiRingBack"}]},
        {"name": prefix + "Ring", "layer": 5, "position": [0, 0, z - 0.1], "scale": [0.4, 0.4, 1], "components": [
            {"type": "MeshFilter", "mesh": "GuiRing"}, {"type": "MeshRenderer", "material": "GuiSkin"},
            {"type": "ProgressRing", "_Mesh": prefix + "Ring"}]},
    ]


def price(name, y, z):
    return {"name": name, "layer": 5, "position": [0, y, z], "components": [
        {"type": "TextMesh", "font": "DejaVuSans-Bold", "fontSize": 22, "characterSize": 5, "anchor": 4,
         "alignment": 1, "color": [1, 0.9, 0.5, 1]},
        {"type": "GUITextShadow", "_Offset": [1, -1, 0.5]}]}


def tower_menu():
    up = {"name": "BtnUpgrade", "position": [-MENU_SIZE[0] / 2, MENU_SIZE[1] / 2, 0], "components": [
        {"type": "BoxCollider", "size": [BUTTON, BUTTON, 10]},
        {"type": "DialogScaleInOut", "_FadeInOutTime": 0.15, "_HideOnAwake": False},
        {"type": "GUIButtonUpgrade", "_ScaleShake": "BtnUpgrade", "_IconUpgrade": "TowerIconUpgrade",
         "_TextUpgradePrice": "UpPrice", "_MeshObjActive": "UpActive",
         "_MeshObjNotActive": "UpNotActive", "_MeshUpgradeProgress": "UpRingBack", "_ProgressRing": "UpRing"}],
        "children": ring("Up", -0.2) + [
            picture("UpNotActive", "UpgradeOff", BUTTON - 10, -0.5),
            picture("UpActive", "Upgrade", BUTTON - 10, -0.6),
            price("UpPrice", -BUTTON / 2 - 4, -0.8)]}
    up.update(GUI_BUTTON)
    start, end = uv("Sell")
    sell = {"name": "BtnSell", "position": [MENU_SIZE[0] / 2, MENU_SIZE[1] / 2, 0], "components": [
        {"type": "BoxCollider", "size": [BUTTON, BUTTON, 10]},
        {"type": "MeshRenderer", "material": "TowerMenu"},
        {"type": "FastGUITextureC", "_Atlas": "", "UvStart": start, "UvEnd": end, "Zaczepienie": "Center",
         "Wymiary": [BUTTON - 10, BUTTON - 10]},
        {"type": "DialogScaleInOut", "_FadeInOutTime": 0.15, "_HideOnAwake": False},
        {"type": "GuiButtonSell", "FxTowerSell": "FxTowerSold", "_TextSellPrice": "SellPrice",
         "_ScaleShake": "BtnSell", "_MeshUpgradeProgress": "SellRingBack", "_ProgressRing": "SellRing"}],
        "children": ring("Sell", 0.2) + [price("SellPrice", -BUTTON / 2 - 4, -0.8)]}
    sell.update(GUI_BUTTON)
    return {"format": 1, "object": {"name": "TowerMenu", "layer": 5, "components": [
        {"type": "GUIMenuTowerSelect", "_BtnUpgrade": "BtnUpgrade", "_BtnSell": "BtnSell",
         "_TowerMenuSize": MENU_SIZE, "_TowerOffset": OFFSET}], "children": [up, sell]}}


def icon_upgrade():
    pop = {"name": "IconPop", "layer": 5, "components": [
        {"type": "ScaleShake", "m_fConstTimeHideShow": 0.12, "m_fConstHeadShakeTime": 0.3}],
        "children": ring("Icon", -0.2) + [picture("IconActive", "Upgrade", BUTTON - 10, -0.6),
                                          price("IconPrice", -BUTTON / 2 - 4, -0.8)]}
    return {"format": 1, "object": {"name": "TowerIconUpgrade", "layer": 5, "components": [
        {"type": "GUIIconUpgrade", "_ScaleShake": "IconPop", "_TextUpgradePrice": "IconPrice",
         "_MeshObjActive": "IconActive", "_MeshUpgradeProgress": "IconRingBack", "_ProgressRing": "IconRing"}],
        "children": [pop]}}


# The research buttons: (object name, tower template, GuiSkin picture). The ring holds whichever
# of them the stage's research building offers.
RESEARCH = [("BtnResearchTwin", "Tower Twin", "TowerIconTwin"),
            ("BtnResearchLaser", "Tower Laser", "TowerIconLaser")]


def research_button(name, tower, cell):
    o = {"name": name, "position": [0, 0, 0], "components": [
        {"type": "BoxCollider", "size": [BUTTON, BUTTON, 10]},
        {"type": "MeshRenderer", "material": "GuiSkin"},
        {"type": "FastGUITextureC", "_Cell": cell, "Zaczepienie": "Center", "Wymiary": [BUTTON, BUTTON]},
        {"type": "ScaleShake", "m_fConstTimeHideShow": 0.12, "m_fConstHeadShakeTime": 0.3},
        {"type": "GuiButtonBrainTower", "AvailableTower": tower}],
        "children": [
            {"name": "Tower-off", "layer": 5, "position": [0, 0, -0.5], "components": [
                {"type": "MeshRenderer", "material": "GuiSkin"},
                {"type": "FastGUITextureC", "_Cell": "TowerIconGrey", "Zaczepienie": "Center", "Wymiary": [BUTTON, BUTTON]}]},
            price("Price", -BUTTON / 2 - 4, -0.8)]}
    o.update(GUI_BUTTON)
    return o


def brain_menu():
    think = picture("BrainThinking", "Think", 24, 0)
    think["active"] = False
    return {"format": 1, "object": {"name": "TowerBrainMenu", "layer": 5, "position": [0, 0, -5], "components": [
        {"type": "GUIMenuTowerBrain", "_ThinkingIcon": "BrainThinking"}],
        "children": [research_button(*r) for r in RESEARCH] + [think]}}


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    out = ap.parse_args().out_dir
    paint().write(os.path.join(out, "textures", "TowerMenu.png"))
    write_json(os.path.join(out, "materials", "TowerMenu.json"), {"mainTexture": "TowerMenu", "blend": "Alpha",
                                                                  "shader": "Unlit"})
    write_json(os.path.join(out, "templates", "TowerMenu.json"), tower_menu())
    write_json(os.path.join(out, "templates", "TowerIconUpgrade.json"), icon_upgrade())
    write_json(os.path.join(out, "templates", "TowerBrainMenu.json"), brain_menu())
    print("wrote the tower menu to %s" % out)


if __name__ == "__main__":
    main()
