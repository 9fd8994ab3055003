#!/usr/bin/env python3
"""Builds the stage talk: the general's box, the help pictures, the countdown, the pointers, the
texts of every page, the tutorial stage "Stage1.0" and the four timed bonus stages.

    python3 tools/make_stage_talk.py [--out-dir content]

Writes (standard library only, fixed output):

    textures/StageTalk.png      512 x 512, 2 x 2 cells of 256: the general's face, his mouth, the
                                tapping hand of the pointers, the "build here" marker
    materials/StageTalk.json
    animations/GuiGenTalk.json, GuiGenWow.json, TalkPointerBob.json
    templates/DialogGeneral.json, DialogTutorial.json (the help pictures, in help-page order),
             DialogTimer.json, TalkPointer.json, TalkPointerTower.json, TalkPlaceSign.json
    text/Localization.json      the stage talk's texts are merged in (other texts stay as they are)
    scenes/GUIpanel.json        the general's box and the countdown are merged in (the scene's
                                other objects stay as they are; tools/make_gui_scenes.py first)
    scenes/Stage1.0.json        the tutorial stage on the first stage's ground
    scenes/BonusStage_Money.json, BonusStage_Tornado.json, BonusStage_Storm.json,
    BonusStage_Meteor.json      the bonus stages (30 s each) on the same ground

The GUI is laid out for a 720-pixel-high window: one unit is one pixel, the origin the centre.
The stages reuse tools/make_stage1_1.py's scene and change its waves, places and scripts.
"""

import argparse
import copy
import json
import math
import os
import sys

import painter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_stage1_1  # noqa: E402  (the first stage's scene, reused)
import stage_talk_texts  # noqa: E402  (the texts in the other languages)

import content_ids  # noqa: E402  (the code's identifier lists)

# The help pages' ids by name, page i showing the help of id number i.
HELP_IDS = [name for name, _ in content_ids.help_ids()]

CELL = 256
SIZE = 512
SUB = 3
GUI_LAYER = 8       # dialogs and their buttons
GUI_DRAW_LAYER = 5  # what the GUI camera draws besides
LANGS = ["ENGLISH", "FRENCH", "ITALIAN", "GERMAN", "SPANISH", "POLISH", "PORTUGUESE", "RUSSIAN", "VIETNAMESE",
         "INDONESIAN"]


# ---------------------------------------------------------------------------------------------
# Pictures

class Canvas(painter.Canvas):
    """A square picture whose shapes take whole-pixel boxes and shade at pixel corners (the
    stage-talk pictures were drawn that way; painter.Region rounds its boxes outward instead)."""

    def shape(self, inside, bbox, color, alpha=1.0, shade=None):
        x0, y0, x1, y1 = [int(v) for v in bbox]
        step = 1.0 / SUB
        for py in range(max(0, x0 * 0 + y0), min(self.size, y1 + 1)):
            for px in range(max(0, x0), min(self.size, x1 + 1)):
                hits = sum(1 for sy in range(SUB) for sx in range(SUB)
                           if inside(px + (sx + 0.5) * step, py + (sy + 0.5) * step))
                if hits:
                    self.blend(px, py, shade(px, py) if shade else color, alpha * hits / (SUB * SUB))

    def circle(self, cx, cy, r, color, alpha=1.0, shade=None):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1),
                   color, alpha, shade)

    def ellipse(self, cx, cy, rx, ry, color, alpha=1.0, shade=None):
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                   (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1), color, alpha, shade)

    def polygon(self, pts, color, alpha=1.0):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def inside(x, y):
            c, j = False, len(pts) - 1
            for i in range(len(pts)):
                (xi, yi), (xj, yj) = pts[i], pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.shape(inside, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1), color, alpha)

    def line(self, ax, ay, bx, by, w, color, alpha=1.0):
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy or 1.0

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
            return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (w / 2) ** 2
        self.shape(inside, (min(ax, bx) - w, min(ay, by) - w, max(ax, bx) + w, max(ay, by) + w), color, alpha)


mix = painter.mix_clamped


def lit(cx, cy, r, hi, lo):
    return lambda x, y: mix(hi, lo, math.hypot(x - (cx - 0.35 * r), y - (cy - 0.4 * r)) / (1.5 * r))


def general_face(c):
    """Cell 0: the general, a stout round fellow with a peaked cap and a grand moustache."""
    cx, cy = 128, 140
    skin_hi, skin_lo = (1.0, 0.86, 0.7), (0.85, 0.6, 0.45)
    c.ellipse(cx, cy + 104, 96, 40, (0.2, 0.32, 0.2), shade=lit(cx, cy + 104, 96, (0.3, 0.45, 0.28), (0.12, 0.2, 0.12)))
    for s in (-1, 1):   # epaulettes
        c.ellipse(cx + s * 78, cy + 84, 26, 12, (1.0, 0.8, 0.2))
    c.circle(cx, cy, 84, skin_lo, shade=lit(cx, cy, 84, skin_hi, skin_lo))
    for s in (-1, 1):   # ears
        c.ellipse(cx + s * 84, cy + 6, 14, 22, skin_lo)
    # The cap: crown, band, peak and badge.
    c.ellipse(cx, cy - 78, 92, 40, (0.22, 0.35, 0.22), shade=lit(cx, cy - 78, 92, (0.34, 0.5, 0.32), (0.14, 0.22, 0.14)))
    c.polygon([(cx - 86, cy - 62), (cx + 86, cy - 62), (cx + 80, cy - 42), (cx - 80, cy - 42)], (0.1, 0.14, 0.1))
    c.ellipse(cx, cy - 40, 78, 12, (0.08, 0.08, 0.1))
    c.polygon([(cx, cy - 104), (cx + 14, cy - 82), (cx, cy - 68), (cx - 14, cy - 82)], (1.0, 0.82, 0.2))
    # Eyes and bushy brows.
    for s in (-1, 1):
        c.ellipse(cx + s * 30, cy - 10, 15, 18, (1, 1, 1))
        c.circle(cx + s * 30 + 3, cy - 7, 8, (0.15, 0.3, 0.55))
        c.circle(cx + s * 30 + 3, cy - 7, 4, (0.02, 0.02, 0.05))
        c.circle(cx + s * 30, cy - 11, 2.5, (1, 1, 1))
        c.polygon([(cx + s * 12, cy - 30), (cx + s * 52, cy - 40), (cx + s * 50, cy - 30), (cx + s * 14, cy - 24)],
                  (0.55, 0.55, 0.58))
    c.ellipse(cx, cy + 16, 15, 13, (0.95, 0.62, 0.5))   # nose
    for s in (-1, 1):   # the moustache
        c.polygon([(cx, cy + 30), (cx + s * 30, cy + 22), (cx + s * 64, cy + 30), (cx + s * 40, cy + 44),
                   (cx + s * 10, cy + 42)], (0.62, 0.62, 0.66))


def general_mouth(c):
    """Cell 1: the mouth, scaled open and shut by the talking clip."""
    ox, oy = CELL, 0
    cx, cy = ox + 128, oy + 128
    c.ellipse(cx, cy, 60, 40, (0.45, 0.08, 0.1))
    c.ellipse(cx, cy + 16, 36, 18, (0.9, 0.4, 0.45))
    c.polygon([(cx - 40, cy - 32), (cx + 40, cy - 32), (cx + 34, cy - 18), (cx - 34, cy - 18)], (1, 1, 0.98))


def pointer_hand(c):
    """Cell 2: the tapping hand of the pointers, its finger tip at the cell's top centre."""
    ox, oy = 0, CELL
    cx, top = ox + 128, oy + 20
    skin, edge = (1.0, 0.92, 0.82), (0.3, 0.2, 0.15)
    c.circle(cx, top + 10, 32, (1.0, 1.0, 0.6), 0.35)   # the tap glow
    for (w, col) in ((36, edge), (28, skin)):
        c.line(cx, top + 14, cx, top + 120, w, col)
        for k, dx in enumerate((-30, -58, 26)):
            c.line(cx + dx * 0.9, top + 96 + k * 6, cx + dx, top + 150, w * 0.9, col)
        c.ellipse(cx - 10, top + 178, 64 if w == 36 else 58, 62 if w == 36 else 56, col)
    c.line(cx, top + 32, cx, top + 40, 3, edge)


def place_marker(c):
    """Cell 3: the "build here" marker lying on a tower place: a gold ring with a down arrow."""
    ox, oy = CELL, CELL
    cx, cy = ox + 128, oy + 128
    c.shape(lambda x, y: 84 ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= 104 ** 2, (ox, oy, ox + CELL, oy + CELL),
            (1.0, 0.82, 0.15))
    c.polygon([(cx - 44, cy - 60), (cx + 44, cy - 60), (cx + 44, cy - 4), (cx + 70, cy - 4), (cx, cy + 66),
               (cx - 70, cy - 4), (cx - 44, cy - 4)], (1.0, 0.9, 0.3))


def write_png(path, canvas):
    canvas.write(path)


# ---------------------------------------------------------------------------------------------
# Texts. Pages are English (other languages fall back to it); the tilt hint and the pages that
# carry it are given in every language the game ships.

TEXTS = {}


def text(tid, english, notes="", **others):
    row = {"id": tid, "NOTES": notes, "ENGLISH": english}
    row.update(others)
    TEXTS[tid] = row
    return tid


FIRST_STAGE = [
    # record 0: the introduction, then the task of the first red-blue tower
    ([("Welcome, commander! Monsters are after our gems.", ""),
      ("The pause button is up here, whenever you need a break.", ""),
      ("These are our gems. Each one a monster carries off costs a life.", ""),
      ("Monsters walk along the roads. Towers beside the roads stop them.", ""),
      ("Here they come! Let's get the tower places ready.", ""),
      ("Drag the red-blue tower from the bar onto the marked place.", "")],
     "Well done! A red-blue tower hits red and blue monsters alike."),
    ([("The first wave is beaten! Defeated monsters drop coins.", ""),
      ("Tap the coins to collect them.", ""),
      ("Your money is shown at the top. Towers are paid with it.", "")], ""),
    ([("More monsters are on their way. One tower will not be enough.", ""),
      ("Build a second red-blue tower on the marked place.", "")],
     "Great, two towers now guard the road!"),
    ([("Look out, a new kind of monster!", ""),
      ("When a new enemy appears, its button comes up beside the bar.", ""),
      ("Tap the new enemy button to learn about it.", "")], ""),
    ([("Red towers hit only red monsters, but they are cheap. Build one on the marked place.", "")],
     "See? The red tower takes no notice of blue monsters."),
    ([("Blue monsters are coming, and red towers cannot touch them.", ""),
      ("A tower can be sold for part of its price.", ""),
      ("The blue tower is now in the bar.", ""),
      ("Let's swap the first tower for a blue one.", ""),
      ("Tap the first tower, then tap Sell.", "")],
     "Now drag the blue tower onto the empty place."),
    ([("Towers grow stronger with every level.", ""),
      ("Upgrading costs money, but it is worth it.", ""),
      ("Tap the blue tower, then tap Upgrade.", "")],
     "Excellent! Stronger towers, safer gems."),
    ([("You have saved the gems, commander!", ""),
      ("More stages wait on the planet. Good luck!", "")], ""),
]


def first_stage_records():
    records = []
    for r, (pages, success) in enumerate(FIRST_STAGE):
        ids = [text("ID_TUT1_%d_%d" % (r, p), line, "First stage, lesson %d, page %d." % (r, p))
               for p, (line, _) in enumerate(pages)]
        rec = {"_Name": "Lesson %d" % r, "_ThingsToDo": ids}
        if success:
            rec["_ToDoSuccess"] = text("ID_TUT1_%d_OK" % r, success, "First stage, lesson %d: the task done." % r)
        records.append(rec)
    return records


TILT = text("ID_TILT_HINT", "tilt your device", "Filled into a bonus page ({0}) on phones and tablets.",
            FRENCH="inclinez votre appareil", ITALIAN="inclina il dispositivo", GERMAN="neige dein Gerät",
            SPANISH="inclina tu dispositivo", POLISH="przechyl urządzenie", PORTUGUESE="incline o aparelho",
            RUSSIAN="наклоняйте устройство", VIETNAMESE="nghiêng thiết bị", INDONESIAN="miringkan perangkat")
TILT_DESKTOP = text(
    "ID_TILT_HINT_DESKTOP", "use the arrow keys, or hold the mouse button where it should go",
    "Filled into a bonus page ({0}) on a desktop computer.",
    FRENCH="utilisez les flèches, ou maintenez le bouton de la souris là où il doit aller",
    ITALIAN="usa i tasti freccia, o tieni premuto il mouse dove deve andare",
    GERMAN="benutze die Pfeiltasten oder halte die Maustaste dort gedrückt, wo es hin soll",
    SPANISH="usa las flechas o mantén pulsado el ratón donde deba ir",
    POLISH="użyj strzałek albo przytrzymaj przycisk myszy tam, gdzie ma lecieć",
    PORTUGUESE="use as setas ou mantenha o botão do mouse pressionado onde ele deve ir",
    RUSSIAN="используйте стрелки или удерживайте кнопку мыши там, куда нужно",
    VIETNAMESE="dùng các phím mũi tên, hoặc giữ chuột ở nơi cần đến",
    INDONESIAN="gunakan tombol panah, atau tahan tombol mouse di tempat tujuan")

STEER = {
    "STORM": dict(ENGLISH="Steer the cloud over the monsters: {0}.",
                  FRENCH="Guidez le nuage au-dessus des monstres : {0}.",
                  ITALIAN="Guida la nuvola sopra i mostri: {0}.", GERMAN="Lenke die Wolke über die Monster: {0}.",
                  SPANISH="Lleva la nube sobre los monstruos: {0}.", POLISH="Prowadź chmurę nad potwory: {0}.",
                  PORTUGUESE="Leve a nuvem sobre os monstros: {0}.", RUSSIAN="Ведите тучу над монстрами: {0}.",
                  VIETNAMESE="Lái đám mây bay trên lũ quái vật: {0}.",
                  INDONESIAN="Arahkan awan ke atas para monster: {0}."),
    "TORNADO": dict(ENGLISH="Steer the tornado into the monsters: {0}.",
                    FRENCH="Guidez la tornade vers les monstres : {0}.",
                    ITALIAN="Guida il tornado contro i mostri: {0}.", GERMAN="Lenke den Tornado in die Monster: {0}.",
                    SPANISH="Lleva el tornado hacia los monstruos: {0}.", POLISH="Prowadź tornado na potwory: {0}.",
                    PORTUGUESE="Leve o tornado até os monstros: {0}.", RUSSIAN="Ведите смерч на монстров: {0}.",
                    VIETNAMESE="Lái cơn lốc vào lũ quái vật: {0}.",
                    INDONESIAN="Arahkan tornado ke para monster: {0}."),
}

# Per bonus stage: its intro pages (the steered ones carry the tilt hint on page 4), the catch page
# and the success page.
BONUS = {
    "Storm": (["Welcome to the Storm Field!", "Here you can try out the storm cloud.",
               "Its lightning strikes the monsters under it.", "The cloud stays a while, then drifts away."],
              "Catch the storm cloud, then drag it from its slot to the left to let it loose!",
              "Splendid! The storm did its work."),
    "Tornado": (["Welcome to the Tornado Field!", "Here you can try out the tornado.",
                 "It whirls every monster it touches off the road.", "It spins a while, then dies down."],
                "Catch the tornado, then drag it from its slot to the left to let it loose!",
                "Splendid! The tornado swept them away."),
    "Meteor": (["Welcome to the Meteor Field!", "Here meteors fall from the sky.",
                "Catch each one and aim it at the monsters."],
               "Catch the meteor shower, then drag it from its slot to the left, onto the monsters!",
               "Splendid! Not a monster was left standing."),
    "Money": (["Welcome to the Fortune Field! Coins are about to rain down."],
              "Catch the money rain, then tap every coin before it vanishes!",
              "Marvellous! You caught {0} coins."),
}


def bonus_records(kind):
    intro, catch, win = BONUS[kind]
    key = kind.upper()
    ids = [text("ID_BS_%s_%d" % (key, i), line, "%s bonus stage, intro page %d." % (kind, i))
           for i, line in enumerate(intro)]
    if key in STEER:
        steer = dict(STEER[key])
        ids.append(text("ID_BS_%s_4" % key, steer.pop("ENGLISH"),
                        "%s bonus stage, intro page 4; {0} is the tilt hint (ID_TILT_HINT or "
                        "ID_TILT_HINT_DESKTOP)." % kind, **steer))
    lost = text("ID_BS_LOST", "Oops, it got away! Here comes another one.", "Bonus stage: the item was lost.")
    rec1 = {"_Name": "Catch", "_ThingsToDo": [text("ID_BS_%s_CATCH" % key, catch, "%s bonus stage: catch it." % kind)],
            "_ToDoFail": lost}
    if kind == "Money":
        rec2 = {"_Name": "Result", "_ThingsToDo": [],
                "_ToDoSuccess": text("ID_BS_MONEY_WIN", win, "Money bonus stage won; {0} is the coins tapped."),
                "_ToDoFail": text("ID_BS_MONEY_FAIL", "Only {0} coins this time. Be quicker!",
                                  "Money bonus stage lost; {0} is the coins tapped.")}
    else:
        rec2 = {"_Name": "Result",
                "_ThingsToDo": [text("ID_BS_%s_WIN" % key, win, "%s bonus stage won." % kind),
                                text("ID_BS_KILLS", "Monsters defeated: {0}", "Bonus stage result; {0} is the count.")],
                "_ToDoFail": text("ID_BS_FAIL", "Not many this time. Try again!", "Bonus stage lost.")}
    return [{"_Name": "Intro", "_ThingsToDo": ids}, rec1, rec2]


# The help pages in MenuHelp::EUnlockHelp order: title and the picture (an atlas cell; towers by
# their own picture).
HELP = [("Fast red monster", "atlas", 36), ("Red monster", "atlas", 32), ("Slow red monster", "atlas", 40),
        ("Fast blue monster", "atlas", 52), ("Blue monster", "atlas", 48), ("Slow blue monster", "atlas", 56),
        ("Money rain", "atlas", 10), ("Upgrade all towers", "atlas", 11), ("Earthquake", "atlas", 9),
        ("Slow cloud", "atlas", 13), ("Tornado", "atlas", 16), ("Meteor shower", "atlas", 12),
        ("Storm cloud", "atlas", 14), ("Monster crasher", "atlas", 15), ("Red tower", "tower", "Red"),
        ("Red-blue tower", "tower", "RedBlue"), ("Blue tower", "tower", "Blue"), ("Research building", "atlas", 21),
        ("Slowing tower", "atlas", 17), ("Coin tower", "atlas", 3), ("Tesla tower", "atlas", 28),
        ("Twin towers", "atlas", 30), ("Laser tower", "atlas", 31), ("General", "talk", 0)]


# ---------------------------------------------------------------------------------------------
# Data

def gui(name, x=0, y=0, z=0, components=(), children=(), layer=GUI_DRAW_LAYER, **kw):
    o = {"name": name, "layer": layer, "position": [x, y, z], "components": list(components)}
    if children:
        o["children"] = list(children)
    o.update(kw)
    return o


def quad(axis_cells, w, h, material):
    """A picture of a cell of a 2 x 2 (StageTalk) or 8 x 8 (SpriteAtlas) texture in the x-y plane."""
    grid, cell = axis_cells
    col, row = cell % grid, cell // grid
    return [{"type": "OXT_MeshQuad", "_Axis": 5, "_QuadSize": [w, h],
             "_UVs": [col / grid, 1.0 - (row + 1) / grid, 1.0 / grid, 1.0 / grid]},
            {"type": "MeshRenderer", "material": material}]


def panel(w, h, cell="Panel"):
    return [{"type": "MeshRenderer", "material": "GuiSkin"}, {"type": "GUISlicedQuad", "_Cell": cell, "Wymiary": [w, h]}]


def label(name, x, y, size, color=(1, 1, 1, 1), text_id=None, **tm):
    comps = [dict({"type": "TextMesh", "fontSize": size, "color": list(color)}, **tm)]
    if text_id:
        comps.append({"type": "LocalizationTextMeshNoResize", "_TextID": text_id})
    return {"name": name, "template": "GuiText", "position": [x, y, -2], "components": comps}


def dialog_general():
    # The figure at the lower left, the box beside it; both come up from below the screen.
    return {"format": 1, "object": gui("DialogGeneral", 0, 0, -30, layer=GUI_LAYER, components=[
        {"type": "DialogGeneral", "_DialogInOut": "DialogGeneral", "_Text": "DialogGeneral/TextBox/Text", "_TextScaleInOut": "DialogGeneral/TextBox",
         "_AnimGeneral": "DialogGeneral/Figure", "_WindowCollider": "DialogGeneral/TextBox",
         "_ButtonOk": "DialogGeneral/TextBox/Ok", "_LineLength": 46},
        {"type": "DialogMoveFromTo", "_PositionFrom": [0, -460, -30], "_PositionTo": [0, 0, -30], "_MoveTime": 0.35}],
        children=[
            gui("Figure", -470, -200, -1, components=[{"type": "Animation", "clips": ["GuiGenTalk", "GuiGenWow"],
                                                       "playAutomatically": False}],
                children=[gui("Face", 0, 0, 0, components=quad((2, 0), 230, 230, "StageTalk")),
                          gui("Mouth", 0, -50, -1, components=quad((2, 1), 70, 50, "StageTalk"))]),
            gui("TextBox", 90, -225, -1, layer=GUI_LAYER,
                components=[{"type": "BoxCollider", "size": [860, 190, 10]},
                            {"type": "DialogScaleInOut", "_FadeInOutTime": 0.25}] + panel(860, 190),
                children=[label("Text", -10, 8, 27, (1, 0.95, 0.8, 1), lineSpacing=1.15),
                          gui("Ok", 380, -70, -2, components=panel(56, 56, "IconCheck"))])])}


def dialog_tutorial():
    pictures = []
    for i, (title, kind, what) in enumerate(HELP):
        tid = text("ID_HELP_%d" % i, title, "Help picture %d: its title." % i)
        if kind == "atlas":
            art = gui("Picture", 0, 20, -1, components=quad((8, what), 300, 300, "SpriteAtlas"))
        elif kind == "talk":
            art = gui("Picture", 0, 20, -1, components=quad((2, what), 300, 300, "StageTalk"))
        else:
            art = gui("Picture", 0, 20, -1, components=[
                {"type": "OXT_MeshQuad", "_Axis": 5, "_QuadSize": [300, 300], "_UVs": [0, 0, 1, 1]},
                {"type": "MeshRenderer", "material": "TowerBase%s0" % what}])
        pictures.append(gui("Help%d" % i, 0, 0, 0, active=False, components=panel(520, 520),
                            children=[art, label("Title", 0, -200, 34, text_id=tid)]))
    return {"format": 1, "object": gui("DialogTutorial", 0, 0, -40, layer=GUI_LAYER, components=[
        {"type": "DialogTutorial", "_DialogInOut": "DialogTutorial", "_Ekran": "DialogTutorial/Ekran", "_HelpImages": "DialogTutorial/HelpImages",
         "_Tutorial": [{"_TutorialObject": "DialogTutorial/HelpImages/Help%d" % i, "_TutorialID": HELP_IDS[i]}
                       for i in range(len(HELP))],
         "_Buttons": ["DialogTutorial/Ekran"]},
        {"type": "DialogScaleInOut", "_FadeInOutTime": 0.25},
        # The dialog manager hands a touch to the dialog whose own collider it hits first.
        {"type": "BoxCollider", "size": [2400, 1400, 1]}],
        children=[gui("Ekran", 0, 0, 5, layer=GUI_LAYER, components=[{"type": "BoxCollider", "size": [2400, 1400, 1]}]),
                  gui("Darken", 0, 0, 4, components=[
                      {"type": "MeshRenderer", "material": "GuiDarken"},
                      {"type": "FastGUITextureC", "_Cell": "White", "Zaczepienie": "Center", "Wymiary": [4000, 2000]}]),
                  gui("HelpImages", 0, 0, 0, children=pictures)])}


def dialog_timer():
    return {"format": 1, "object": gui("DialogTimer", 0, 300, -30, layer=GUI_LAYER, components=[
        {"type": "DialogTimer", "_DialogInOut": "DialogTimer", "_TextMesh": "DialogTimer/Time"}, {"type": "DialogScaleInOut", "_FadeInOutTime": 0.25}] + panel(170, 70),
        children=[label("Time", 0, 2, 36, (1, 0.95, 0.6, 1))])}


def pointer(name, bob=True):
    # A hand that taps down onto what it points at, lying on the stage (seen from above).
    comps = [{"type": "Animation", "clip": "TalkPointerBob", "playAutomatically": True}] if bob else []
    return {"format": 1, "object": {"name": name, "components": comps, "children": [
        {"name": "Hand", "position": [0.25, 0.8, -0.55], "components": [
            {"type": "OXT_MeshQuad", "_Axis": 2, "_QuadSize": [0.9, 0.9], "_UVs": [0, 0, 0.5, 0.5]},
            {"type": "MeshRenderer", "material": "StageTalk"}]}]}}


def place_sign():
    return {"format": 1, "object": {"name": "TalkPlaceSign", "components": [
        {"type": "Animation", "clip": "TalkPointerBob", "playAutomatically": True}], "children": [
        {"name": "Marker", "position": [0, 0.7, 0], "components": [
            {"type": "OXT_MeshQuad", "_Axis": 2, "_QuadSize": [1.2, 1.2], "_UVs": [0.5, 0, 0.5, 0.5]},
            {"type": "MeshRenderer", "material": "StageTalk"}]}]}}


def clip(name, length, wrap, curves):
    return {"format": 1, "name": name, "length": length, "wrapMode": wrap, "frameRate": 30, "curves": curves}


ANIMATIONS = {
    "GuiGenTalk": clip("GuiGenTalk", 0.9, "Loop", [
        {"path": "Mouth", "property": "localScale.y", "keys": [[0, 0.4], [0.15, 1.0], [0.3, 0.5], [0.45, 1.1],
                                                               [0.6, 0.4], [0.75, 0.9], [0.9, 0.4]]}]),
    "GuiGenWow": clip("GuiGenWow", 0.6, "Once", [
        {"path": "Face", "property": "localScale.x", "keys": [[0, 1.0], [0.15, 1.15], [0.35, 0.95], [0.6, 1.0]]},
        {"path": "Face", "property": "localScale.y", "keys": [[0, 1.0], [0.15, 1.15], [0.35, 0.95], [0.6, 1.0]]},
        {"path": "Mouth", "property": "localScale.y", "keys": [[0, 1.0], [0.15, 1.4], [0.6, 1.0]]}]),
    "TalkPointerBob": clip("TalkPointerBob", 0.8, "Loop", [
        {"path": "", "property": "localScale.x", "keys": [[0, 1.0], [0.4, 0.85], [0.8, 1.0]]},
        {"path": "", "property": "localScale.z", "keys": [[0, 1.0], [0.4, 0.85], [0.8, 1.0]]}]),
}


# ---------------------------------------------------------------------------------------------
# Scenes

def find(objects, name):
    return next(o for o in objects if o["name"] == name)


def stage_base():
    scene = copy.deepcopy(make_stage1_1.scene())
    objs = scene["objects"]
    # The first stage's hints are its own: the lesson and the bonus stages do their own talking.
    # Its research building is its own too: the lesson teaches nothing of research.
    objs[:] = [o for o in objs if o["name"] not in ("Hints", "TowerBrain")]
    level = next(c for c in find(objs, "Ground")["components"] if c["type"] == "Level")
    return scene, objs, level


def wave(i, template, count, road, interval=6, carrier="BigDaddyNormal", wait=None):
    w = {"type": "Wave", "MonstersToSpawn": template, "NumMonstersToSpawn": count, "MonstersPath": "Path" + road,
         "WavePathEnter": "Enter" + road, "WavePathLeave": "Leave" + road, "MonstersDaddy": carrier,
         "TimeBtwEmitMonsters": interval}
    if wait is not None:
        w["WaitTimeToMove"] = wait
    return {"name": "Wave%d" % (i + 1), "components": [w]}


def first_stage_scene():
    scene, objs, level = stage_base()
    level["m_tAvailableTowers"] = ["Tower RedBlue", "Tower Red", "Tower Blue"]
    # Enough for the three towers the lesson asks for before the selling, whatever coins are tapped.
    level["initMoney"] = 300
    # Six lesson waves on the north-west road, then the last one that ends the stage.
    lessons = [("Monster Red Normal", 3), ("Monster Blue Normal", 3), ("Monster Red Normal", 4),
               ("Monster Red Fast", 4), ("Monster Blue Normal", 4), ("Monster Blue Normal", 4),
               ("Monster Red Normal", 5)]
    find(objs, "WaveManager")["children"] = [wave(i, t, n, "NorthWest") for i, (t, n) in enumerate(lessons)]
    objs.append({"name": "TutorialPointers", "children": [
        {"name": "PlaceTowerPointer", "template": "TalkPointer", "position": [-2.0, 0.2, 1.5]},
        {"name": "PressCoinPointer", "template": "TalkPointer", "position": [0, 0.3, 0]}]})
    records = first_stage_records()
    objs.append({"name": "Tutorial", "components": [{
        "type": "TutorialFirstStage2", "_BlinkSpeed": 4.0, "_TowerPlaceText": "TalkPlaceSign",
        "_TextOffset": [0, 0.1, 0], "_AnimPlaceTower": "TutorialPointers/PlaceTowerPointer",
        "_AnimPressTower": "TalkPointerTower", "_AnimPressCoin": "TutorialPointers/PressCoinPointer",
        "_AnimHealthpool": "TalkPointer", "_AnimPause": "TalkPointer",
        "_AnimOffsetGemsPool": [0, 0, 0.9], "_AnimOffsetCoinsHealthPool": [0, 0, -0.9],
        "_TowerRBToUnlock": "Tower RedBlue", "_TowerRToUnlock": "Tower Red", "_TowerBToUnlock": "Tower Blue",
        "_TowerPlaceFor1RB": "TowerPlaceManager/TowerPlace2", "_TowerPlaceFor2RB": "TowerPlaceManager/TowerPlace1",
        "_TowerPlaceForR": "TowerPlaceManager/TowerPlace5", "_TutorialData": records}]})
    return scene


BONUS_STAGES = [
    ("BonusStage_Money", "TutorialMoneyRain", "_PowerUpMoneyRain", "PowerUpMoneyRain", "Money", (1.0, 0.92, 0.7, 1)),
    ("BonusStage_Tornado", "TutorialTornado", "_PowerUpTornado", "PowerUpTornado", "Tornado", (0.95, 0.9, 0.8, 1)),
    ("BonusStage_Storm", "TutorialStormCloud", "_PowerUpStormCloud", "PowerUpStormCloud", "Storm", (0.75, 0.8, 0.9, 1)),
    ("BonusStage_Meteor", "TutorialMeteors", "_PowerUpMeteor", "PowerUpMeteorShower", "Meteor", (1.0, 0.82, 0.7, 1)),
]


def bonus_scene(script, field, item, kind):
    scene, objs, level = stage_base()
    # No towers on a bonus stage: the power-up does the work.
    objs[:] = [o for o in objs if o["name"] != "TowerPlaceManager"]
    level["m_tAvailableTowers"] = []
    find(objs, "Ground")["components"][1]["material"] = "BonusGround" + kind
    # Waves that keep the 30 seconds busy: a steady stream on every road, a new wave every few seconds.
    roads = ["NorthWest", "SouthWest", "North"]
    kinds = ["Monster Red Normal", "Monster Blue Normal", "Monster Red Fast", "Monster Blue Fast"]
    find(objs, "WaveManager")["children"] = [
        wave(i, kinds[i % len(kinds)], 6, roads[i % len(roads)], interval=5, wait=0.5) for i in range(8)]
    objs.append({"name": "BonusStage", "components": [{
        "type": script, "_PlayingTime": 30, "_InitPos": [1.8, 0.3, 1.2], field: item,
        "_TutorialData": bonus_records(kind)}]})
    return scene


# The stage talk's dialogs in "GUIpanel" (tools/make_gui_scenes.py lays the scene out and must run
# first): the general's box and the countdown are added beside the scene's other dialogs, drawn at
# half size under its GUI camera (360 units high), and the GUI root and the dialog manager are told
# of them. The help pictures' dialog is the scene's own. Everything else stays as it is.
TALK_DIALOGS = [
    {"name": "DialogGeneral", "template": "DialogGeneral", "scale": [0.5, 0.5, 0.5]},
    {"name": "DialogTimer", "template": "DialogTimer", "position": [0, 150, -30], "scale": [0.5, 0.5, 0.5]},
]
GUI_ROOT_FIELDS = {"_CODialogGeneral": "DialogGeneral", "_CODialogTimer": "DialogTimer"}


def gui_panel(path):
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    objs = scene["objects"]

    def component(kind):
        for o in objs:
            for c in o.get("components", []):
                if c["type"] == kind:
                    return c
        raise SystemExit("make_stage_talk: %s has no %s; run tools/make_gui_scenes.py first" % (path, kind))

    component("GUICamera").update(GUI_ROOT_FIELDS)
    dialogs = component("DialogManager").setdefault("_Dialogs", [])
    for talk in TALK_DIALOGS:
        if talk["name"] not in dialogs:
            dialogs.append(talk["name"])
        i = next((k for k, o in enumerate(objs) if o["name"] == talk["name"]), None)
        if i is None:
            objs.append(copy.deepcopy(talk))
        else:
            objs[i] = copy.deepcopy(talk)
    return scene


def merge_texts(path):
    translated = stage_talk_texts.table()
    cjk = stage_talk_texts.cjk_table()
    for tid, row in TEXTS.items():
        for lang, line in list(translated.get(tid, {}).items()) + list(cjk.get(tid, {}).items()):
            row.setdefault(lang, line)
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    rows = [r for r in table["texts"] if r["id"] not in TEXTS]
    rows.extend(TEXTS[k] for k in sorted(TEXTS))
    table["texts"] = rows
    with open(path, "w", encoding="utf-8") as f:
        json.dump(table, f, indent=2, ensure_ascii=False)
        f.write("\n")


def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, "..", "content"))
    out = parser.parse_args().out_dir
    c = Canvas(SIZE)
    general_face(c)
    general_mouth(c)
    pointer_hand(c)
    place_marker(c)
    write_png(os.path.join(out, "textures", "StageTalk.png"), c)
    write_json(os.path.join(out, "materials", "StageTalk.json"),
               {"mainTexture": "StageTalk", "blend": "Alpha", "renderQueue": 3500, "shader": "Sprites"})
    for name, data in ANIMATIONS.items():
        write_json(os.path.join(out, "animations", name + ".json"), data)
    templates = {"DialogGeneral": dialog_general(), "DialogTutorial": dialog_tutorial(), "DialogTimer": dialog_timer(),
                 "TalkPointer": pointer("TalkPointer"), "TalkPointerTower": pointer("TalkPointerTower"),
                 "TalkPlaceSign": place_sign()}
    for name, data in templates.items():
        write_json(os.path.join(out, "templates", name + ".json"), data)
    gui_path = os.path.join(out, "scenes", "GUIpanel.json")
    write_json(gui_path, gui_panel(gui_path))
    write_json(os.path.join(out, "scenes", "Stage1.0.json"), first_stage_scene())
    for scene_name, script, field, item, kind, tint in BONUS_STAGES:
        write_json(os.path.join(out, "materials", "BonusGround%s.json" % kind),
                   {"mainTexture": "Stage1_1Ground", "blend": "Opaque", "renderQueue": 1000, "color": list(tint)})
        write_json(os.path.join(out, "scenes", scene_name + ".json"), bonus_scene(script, field, item, kind))
    merge_texts(os.path.join(out, "text", "Localization.json"))


if __name__ == "__main__":
    main()
