#!/usr/bin/env python3
"""Writes the GUI's scenes: the showcase GuiDemo and the in-stage GUI GUIpanel.

    python3 tools/make_gui_scenes.py [--out-dir content]

Both are laid out from the skin's named cells (tools/make_gui_art.py) and the templates
GuiButton*, GuiIconButton, GuiText, GuiDarken and DialogConfirm. GuiDemo's GUI camera shows one
unit a pixel of a 720-pixel-high window; GUIpanel's shows 360 units top to bottom (one unit two
pixels), the unit the HUD's layout rules are given in, so its dialogs stand at half scale.
Only the standard library is used.
"""

import argparse
import json
import os

import content_ids  # noqa: E402  (the code's identifier lists)

# The help pages' ids by name, page i showing the help of id number i.
HELP_IDS = [name for name, _ in content_ids.help_ids()]

def text(name, pos, s, size=28, color=(1,1,1,1), anchor=4, align=1, extra=None, active=True):
    o={"name":name,"template":"GuiText","position":list(pos),"components":[
        {"type":"TextMesh","text":s,"fontSize":size,"color":list(color),"anchor":anchor,"alignment":align}]}
    if extra: o["components"]+=extra
    if not active: o["active"]=False
    return o
def sliced(name, pos, cell, size, layer=5, material="GuiSkin"):
    return {"name":name,"layer":layer,"position":list(pos),"components":[
        {"type":"MeshRenderer","material":material},
        {"type":"GUISlicedQuad","_Cell":cell,"Wymiary":list(size)}]}
def quad(name, pos, cell, size=None, layer=5, material="GuiSkin", extra=None):
    c={"type":"FastGUITextureC","_Cell":cell,"Zaczepienie": "Center"}
    if size: c["Wymiary"]=list(size)
    o={"name":name,"layer":layer,"position":list(pos),"components":[{"type":"MeshRenderer","material":material},c]}
    if extra: o["components"]+=extra
    return o
def button(name, pos, label, template="GuiButton", size=None):
    o={"name":name,"template":template,"position":list(pos),
       "children":[{"name":"Label","components":[{"type":"TextMesh","text":label}]}]}
    if size:
        o["components"]=[{"type":"BoxCollider","size":[size[0],size[1],10]},{"type":"GUISlicedQuad","Wymiary":list(size)}]
    return o
def icon(name, pos, cell):
    return {"name":name,"template":"GuiIconButton","position":list(pos),"components":[
        {"type":"FastGUITextureC","_Cell":cell},
        {"type":"GUIButtonSkin","_Normal":cell,"_Pressed":cell+"Pressed"}]}
def aspect(presets):
    c={"type":"AspectTransform"}
    for k,(pos,scale) in presets.items():
        d={"changePosition":True,"origPosition":list(pos)}
        if scale is not None:
            d["changeScale"]=True; d["origScale"]=[scale,scale,scale]
        c[k]=d
    return c



def guidemo():
    objs=[]
    objs.append({"name":"GUICamera","tag":"MainCamera","position":[0,0,-100],"components":[
        {"type":"Camera","orthographic":True,"orthographicSize":360,"nearClipPlane":1,"farClipPlane":1000,
         "clearFlags":2,"backgroundColor":[0.05,0.07,0.16,1],"cullingMask":-513},
        {"type":"CamAspectTransform"}]})
    objs.append({"name":"LocalizationManager","components":[{"type":"LocalizationManager"}]})
    objs.append({"name":"DialogManager","components":[{"type":"DialogManager","_Camera":"GUICamera",
        "_Dialogs":["DemoMenu","DialogList","DialogTransitions","DialogConfirm"]}]})
    objs.append({"name":"GameInput","components":[{"type":"GameInput","_DialogManager":"DialogManager"}]})
    objs.append(quad("Backdrop",(0,0,200),"Backdrop",(2200,800)))
    title={"name":"Title","layer":5,"position":[0,312,0],"children":[
        sliced("Ribbon",(0,0,0),"Ribbon",(460,86)),
        text("Caption",(0,6,-1),"GUI SHOWCASE",36)],
        "components":[aspect({"Aspect_0_75":((0,318,0),0.85)})]}
    objs.append(title)

    menu={"name":"DemoMenu","layer":8,"position":[-320,-30,0],"components":[
        {"type":"BoxCollider","size":[500,560,10]},
        {"type":"GuiDemoMenu","_FindParts":True,"_Darken":"Darken","_Bar":"StatusPanel/Bar","_Ring":"StatusPanel/Ring",
         "_RingText":"StatusPanel/RingText","_CoinsText":"StatusPanel/Coins","_WaveText":"StatusPanel/Wave",
         "_AnswerText":"DemoMenu/Answer"},
        aspect({"Aspect_0_42":((-380,-30,0),None),"Aspect_0_62":((-292,-30,0),None),"Aspect_0_75":((-230,-40,0),0.82)})],
      "children":[
        sliced("Frame",(0,0,0),"Panel",(500,560)),
        text("Heading",(0,236,-1),"Choose a window",30,(1,0.86,0.45,1)),
        button("ButtonConfirm",(0,130,-1),"Ask a question",size=(380,84)),
        button("ButtonList",(0,30,-1),"Open the list","GuiButtonBlue",size=(380,84)),
        button("ButtonTransitions",(0,-70,-1),"Transitions","GuiButtonOrange",size=(380,84)),
        sliced("AnswerPlate",(0,-188,-1),"Row",(400,70)),
        text("Answer",(0,-186,-2),"No answer yet",26,(0.85,0.9,1,1)),
      ]}
    objs.append(menu)

    status={"name":"StatusPanel","layer":5,"position":[320,-30,0],"components":[
        aspect({"Aspect_0_42":((380,-30,0),None),"Aspect_0_62":((292,-30,0),None),"Aspect_0_75":((230,-40,0),0.82)})],
      "children":[
        sliced("Frame",(0,0,0),"PanelLight",(500,560)),
        text("Heading",(0,236,-1),"Live values",30,(0.45,0.25,0.05,1),extra=None),
        text("BarCaption",(-190,168,-1),"Progress bar",24,(0.3,0.18,0.05,1),anchor=3,align=0),
        {"name":"Bar","layer":5,"position":[-190,140,-1],"components":[
            {"type":"MeshRenderer","material":"GuiBar"},{"type":"MyProgressBar","Wymiary":[380,32]}]},
        text("RingCaption",(-190,64,-1),"Progress ring",24,(0.3,0.18,0.05,1),anchor=3,align=0),
        {"name":"RingBack","layer":5,"position":[-110,-20,-1],"components":[
            {"type":"MeshFilter","mesh":"GuiRing"},{"type":"MeshRenderer","material":"GuiRingBack"}]},
        {"name":"Ring","layer":5,"position":[-110,-20,-2],"components":[
            {"type":"MeshFilter","mesh":"GuiRing"},{"type":"MeshRenderer","material":"GuiSkin"},
            {"type":"ProgressRing","_Mesh":"StatusPanel/Ring"}]},
        text("RingText",(-110,-20,-3),"0%",24,(0.3,0.18,0.05,1)),
        sliced("CounterPlate",(120,-20,-1),"Plate",(220,130)),
        quad("CoinIcon",(48,6,-2),"Coin",(48,48)),
        text("Coins",(140,6,-2),"0",30,(1,0.86,0.45,1)),
        quad("GemIcon",(48,-46,-2),"GemRed",(44,44)),
        text("Wave",(142,-46,-2),"Wave 1/10",22,(1,1,1,1)),
        text("Hint",(0,-200,-1),"Open the list and drag it\nwith the mouse to scroll.",22,(0.3,0.18,0.05,1)),
      ]}
    # The light panel's texts read dark: drop their shadows to a soft light one.
    for c in status["children"]:
        if c.get("template")=="GuiText" and c["name"] in ("Heading","BarCaption","RingCaption","RingText","Hint"):
            c["components"].append({"type":"GUITextShadow","_Color":[1,1,1,0.5],"_Offset":[1,-1,0.5]})
    objs.append(status)

    objs.append({"name":"Darken","template":"GuiDarken","position":[0,0,-50]})

    rows=[]
    names=[("GemRed","Red tower","fires at red monsters"),("GemBlue","Blue tower","fires at blue monsters"),
           ("GemGreen","Twin tower","beams between two"),("Coin","Coin dropper","drops coins now and then"),
           ("GemRed","Slow tower","slows the red"),("GemBlue","Tesla tower","chains a bolt"),
           ("GemGreen","Laser tower","burns in a line"),("Coin","General","buffs its neighbours"),
           ("GemRed","Mortar","hits a whole crowd"),("GemBlue","Research","invents new towers"),
           ("GemGreen","Gem ring","the lives of the stage"),("Coin","Money rain","a shower of coins")]
    for i,(cellname,title_,line) in enumerate(names):
        y=-40-76*i
        rows.append({"name":"Row%d"%(i+1),"layer":9,"position":[0,y,0],"children":[
            sliced("Plate",(0,0,0),"Row",(480,68),layer=9),
            quad("Icon",(-200,0,-1),cellname,(44,44),layer=9),
            dict(text("Name",(-168,11,-1),title_,23,(1,0.86,0.45,1),anchor=3,align=0),layer=9),
            dict(text("Line",(-168,-14,-1),line,17,(0.85,0.9,1,1),anchor=3,align=0),layer=9),
            dict(text("Number",(210,0,-1),"%d"%(i+1),24,(1,1,1,0.8),anchor=5,align=2),layer=9),
        ]})
    def layer9(o):
        o["layer"]=9
        for c in o.get("children",[]): layer9(c)
    for r in rows: layer9(r)
    lst={"name":"DialogList","layer":8,"position":[0,-800,-30],"components":[
        {"type":"BoxCollider","size":[560,600,10]},
        {"type":"TDialogScroll","_FindParts":True},
        {"type":"DialogLocalMoveFromTo","_MoveTime":0.45,"_PositionFrom":[0,-800,-30],"_PositionTo":[0,-10,-30],
         "_Anim":{"keys":[[0,0,0,2.6],[0.75,1.04,0,0],[1,1,0,0]]}}],
      "children":[
        sliced("Frame",(0,0,0),"Panel",(560,600)),
        sliced("TitleRibbon",(0,296,-1),"Ribbon",(340,86)),
        text("Title",(0,302,-2),"Towers",34),
        icon("ButtonClose",(246,262,-3),"IconClose"),
        {"name":"ListRoot","layer":9,"position":[0,214,-1],"components":[
            {"type":"KineticScroll","Target":"DialogList/ListRoot/Content","Sensetivity":720,"ReturnSpeed":8,
             "Friction":5,"MaxScroll":452}],
         "children":[{"name":"Content","layer":9,"children":rows}]},
        {"name":"ListCamera","position":[0,-8,0],"components":[
            {"type":"Camera","orthographic":True,"orthographicSize":235,"depth":1,"clearFlags":4,"cullingMask":512},
            {"type":"GUIClipCamera","_GuiCamera":"GUICamera","_Size":[500,470]}]},
        text("ScrollHint",(0,-272,-1),"drag to scroll",20,(0.8,0.85,1,0.8)),
      ]}
    objs.append(lst)

    samples=[("SampleScale","DialogScaleInOut",{"_FadeInOutTime":0.5,"_HideOnAwake":False},"IconPlay","Scale"),
             ("SampleBounce","DialogBounceScaleInOut",{"_FadeInOutTime":0.6,"_HideOnAwake":False,
                "_BounceAnim":{"keys":[[0,0,0,3.5],[0.6,1.2,0,0],[0.8,0.92,0,0],[1,1,0,0]]}},"IconSparkle","Bounce"),
             ("SampleFade","DialogFadeInOut",{"_FadeInOutTime":0.6,"_HideOnAwake":False},"IconHelp","Fade"),
             ("SampleMove","DialogLocalMoveFromTo",{"_MoveTime":0.5,"_HideOnAwake":False,"_PositionFrom":[265,150,-1],
                "_PositionTo":[265,20,-1],"_Anim":{"keys":[[0,0,0,2],[1,1,0,0]]}},"IconFast","Move")]
    tchildren=[sliced("Frame",(0,0,0),"Panel",(760,500)),
        sliced("TitleRibbon",(0,246,-1),"Ribbon",(380,86)),
        text("Title",(0,252,-2),"Transitions",34),
        icon("ButtonClose",(346,212,-3),"IconClose"),
        button("ButtonPlay",(0,-178,-1),"Hide / show","GuiButtonOrange",size=(300,84))]
    for i,(nm,kind,fields,cellname,label) in enumerate(samples):
        x=-265+176*i
        comp={"type":kind}; comp.update(fields)
        tchildren.append({"name":nm,"layer":5,"position":[x,20,-1],"components":[
            {"type":"MeshRenderer","material":"GuiSkin"},
            {"type":"FastGUITextureC","_Cell":cellname,"Zaczepienie": "Center","Wymiary":[120,120]},comp]})
        tchildren.append(text(nm+"Label",(x,-84,-1),label,26,(1,0.86,0.45,1)))
    trans={"name":"DialogTransitions","layer":8,"position":[0,0,-30],"components":[
        {"type":"BoxCollider","size":[760,500,10]},
        {"type":"GuiDemoTransitions","_FindParts":True,"_Samples":["DialogTransitions/"+s[0] for s in samples]},
        {"type":"DialogScaleInOut","_FadeInOutTime":0.3}],
      "children":tchildren}
    objs.append(trans)
    objs.append({"name":"DialogConfirm","template":"DialogConfirm","position":[0,0,-60]})
    return objs


# ---------------------------------------------------------------------------------------------
# GUIpanel: the in-stage GUI. The camera shows 360 units top to bottom, 640 across a 16:9 window.

HALF = 0.5          # the skin's templates are drawn one unit a pixel; here a unit is two
GUI_BUTTON = {"layer": 8, "tag": "GUIButton"}
# The buy icons: the stage's towers, then the ones its research building unlocks (each stays hidden
# until the stage offers it or a research ends).
TOWERS = [("IconTowerRed", "Tower Red", "TowerIconRed"), ("IconTowerBlue", "Tower Blue", "TowerIconBlue"),
          ("IconTowerRedBlue", "Tower RedBlue", "TowerIconRedBlue"), ("IconTowerTwin", "Tower Twin", "TowerIconTwin"),
          ("IconTowerLaser", "Tower Laser", "TowerIconLaser")]


def ptext(name, pos, s, px, color=(1, 1, 1, 1), anchor=4, align=1, extra=None):
    """A text of GUIpanel, px pixels high: rasterised at its size and drawn at half a unit a pixel."""
    o = text(name, pos, s, px, color, anchor, align, extra)
    o["components"][0]["characterSize"] = 5
    o["components"].append({"type": "GUITextShadow", "_Offset": [1, -1, 0.5]})
    return o


def hud_icon(name, cell, pressed=True, size=50, extra=None, glue=None, pos=(0, 0, 0)):
    o = {"name": name, "position": list(pos), "components": [
        {"type": "BoxCollider", "size": [size - 4, size - 4, 10]},
        {"type": "MeshRenderer", "material": "GuiSkin"},
        {"type": "FastGUITextureC", "_Cell": cell, "Zaczepienie": "Center", "Wymiary": [size, size]}]}
    o.update(GUI_BUTTON)
    if pressed:
        o["components"].append({"type": "GUIButtonSkin", "_Normal": cell, "_Pressed": cell + "Pressed",
                                "_Camera": "GUICamera"})
    if glue:
        o["components"].append(dict({"type": "IconGlue", "GUICamera": "GUICamera"}, **glue))
    if extra:
        o["components"] += extra
    return o


def tower_icon(name, template, cell):
    """A buy icon: the picture anchored at its bottom-left corner at the object's origin, 50 x 50."""
    o = {"name": name, "position": [0, 72, -2], "components": [
        {"type": "BoxCollider", "center": [25, 25, 0], "size": [50, 50, 10]},
        {"type": "GUITowerButton", "AvailableTower": template, "_COMeshObjNotActive": "TowerIcons/" + name + "/Grey",
         "_COFastGUIActive": "TowerIcons/" + name + "/Active", "_COCanBuyFadeInOut": "TowerIcons/" + name + "/CanBuy"}],
        "children": [
            {"name": "CanBuy", "layer": 5, "position": [25, 25, 1], "components": [
                {"type": "MeshRenderer", "material": "GuiGlow"},
                {"type": "FastGUITextureC", "_Cell": "Glow", "Zaczepienie": "Center", "Wymiary": [84, 84]},
                {"type": "FastGUIFadeInOut", "_FadeInOutTime": 0.25}]},
            {"name": "Grey", "layer": 5, "position": [0, 0, 0], "components": [
                {"type": "MeshRenderer", "material": "GuiSkin"},
                {"type": "FastGUITextureC", "_Cell": "TowerIconGrey", "Zaczepienie": "LewyDolny", "Wymiary": [50, 50]}]},
            {"name": "Active", "layer": 5, "position": [0, 0, -0.5], "components": [
                {"type": "MeshRenderer", "material": "GuiSkin"},
                {"type": "FastGUITextureC", "_Cell": cell, "Zaczepienie": "LewyDolny", "Wymiary": [50, 50]}]},
            {"name": "PricePlate", "layer": 5, "position": [25, -6, -0.6], "components": [
                {"type": "MeshRenderer", "material": "GuiSkin"},
                {"type": "GUISlicedQuad", "_Cell": "Row", "Wymiary": [44, 18], "BorderScale": 0.25}]},
            dict(ptext("Price", (25, -6, -0.8), "", 24, (1, 0.86, 0.45, 1)), layer=5),
        ]}
    o.update(GUI_BUTTON)
    return o


# The power-up slots' column: the first slot's centre and the step down to the next, in GUI units
# (the GUI is 360 units high, 0 in the middle).
SLOT_TOP, SLOT_STEP = 22, 54


def slot(i):
    # A column at the right edge, below the buy icons, glued there whatever the window's shape (the
    # glue acts when a slot first shows): a slot is dragged to the left, over the stage, to fire.
    return {"name": "PowerUpSlot%d" % (i + 1), "position": [0, SLOT_TOP - SLOT_STEP * i, -2],
            "layer": 8, "tag": "GUIButton", "components": [
                {"type": "BoxCollider", "size": [50, 50, 10]},
                {"type": "MeshRenderer", "material": "GuiSkin"},
                {"type": "FastGUITextureC", "_Cell": "Slot", "Zaczepienie": "Center", "Wymiary": [54, 54]},
                {"type": "GUIButtonPowerUp", "_COFastGUI": "HUD/PowerUpSlot%d/Item" % (i + 1),
                 "_Hint": "HUD/PowerUpSlot%d/Hint" % (i + 1), "_NumPixelsDrag": 20,
                 "_AnimReturn": {"keys": [[0, 0, 0, 2], [1, 1, 0, 0]]}},
                {"type": "IconGlue", "GUICamera": "GUICamera", "Vertical": "NieLep", "Horizontal": "Prawo",
                 "_Offset": [-8, 0], "_OffsetInGuiUnits": True}],
            "children": [
                {"name": "Item", "layer": 5, "position": [0, 0, -0.5], "components": [
                    {"type": "MeshRenderer", "material": "GuiItems"},
                    {"type": "FastGUITextureC", "Zaczepienie": "Center", "Wymiary": [40, 40]}]},
                # Beside the slot, on the stage's side: the way to drag it.
                {"name": "Hint", "layer": 5, "position": [-60, 0, -1], "active": False, "children": [
                    quad("Arrow", (-14, 0, 0), "ArrowLeft", (26, 26)),
                    ptext("Text", (14, 0, 0), "drag", 24, (1, 0.93, 0.75, 1))]}]}


# The help cards' texts by page (the new-enemy button's pages); other pages say "Something new!".
NUM_HELP_PAGES = 24
HELP_PAGES = {
    0: "A fast red monster!\nOnly red towers hurt it.",
    1: "A red monster!\nOnly red towers hurt it.",
    2: "A slow red giant!\nOnly red towers hurt it.",
    3: "A fast blue monster!\nOnly blue towers hurt it.",
    4: "A blue monster!\nOnly blue towers hurt it.",
    5: "A slow blue giant!\nOnly blue towers hurt it.",
}


def half_dialog(o):
    o["scale"] = HALF
    return o


def guipanel():
    objs = []
    objs.append({"name": "GUICamera", "position": [0, 0, -100], "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": 180, "nearClipPlane": 1, "farClipPlane": 1000,
         "depth": 1, "clearFlags": 3, "cullingMask": (1 << 5) | (1 << 8)},
        {"type": "CamAspectTransform"},
        {"type": "GUICamera", "_TowerIcons": "TowerIcons", "_GUICamera": "GUICamera",
         "_GODialogPause": "DialogPauseMenu", "_GODialogEndGame": "DialogEndGame", "_CODialogEndGame": "DialogEndGame",
         "_CODialogConfirm": "DialogConfirm", "_GOBtnPause": "HUD/ButtonPause", "_DialogManager": "DialogManager",
         "_BtnSpeedUp": "HUD/ButtonNextWave", "_BtnFastForward": "HUD/ButtonFastForward", "_BtnPause": "HUD/ButtonPause",
         "_Darken": "Darken", "_ButtonNewEnemy": "HUD/ButtonNewEnemy", "_CODialogTutorial": "DialogTutorial"}]})
    objs.append({"name": "LocalizationManager", "components": [{"type": "LocalizationManager"}]})
    objs.append({"name": "DialogManager", "components": [{"type": "DialogManager", "_Camera": "GUICamera",
        "_Dialogs": ["DialogPauseMenu", "DialogEndGame", "DialogConfirm", "DialogTutorial"]}]})
    objs.append({"name": "GameInput", "components": [{"type": "GameInput", "_DialogManager": "DialogManager"}]})
    # The tower menu (tools/make_tower_menu.py): it opens beside a tapped tower.
    objs.append({"name": "TowerMenu", "template": "TowerMenu"})
    # The research menu (tools/make_tower_menu.py): it opens around the stage's research building.
    objs.append({"name": "TowerBrainMenu", "template": "TowerBrainMenu"})

    hud = {"name": "HUD", "layer": 5, "children": [
        hud_icon("ButtonPause", "IconPause", extra=[{"type": "GUIButtonPause"}]),
        hud_icon("ButtonFastForward", "IconFast", pressed=False,
                 extra=[{"type": "GUIButtonFastForward", "_CellNormalSpeed": "IconPlay"}]),
        # In the top row after the waves-left plate (59 + 104 units from the left edge), level with
        # the fast-forward button: the bottom-right corner is where the stage's exit hole lies. The
        # top row is glued to the screen's top edge (on a screen narrower than 16:9 it stands in
        # the band above the stage).
        hud_icon("ButtonNextWave", "IconNextWave", extra=[{"type": "GUIButtonPlay"}], pos=(0, 155, 0),
                 glue={"Vertical": "Gora", "Horizontal": "Lewo", "_Offset": [172, 0], "_OffsetInGuiUnits": True}),
        hud_icon("ButtonNewEnemy", "IconHelp", size=56, extra=[
            {"type": "DialogBounceScaleInOut", "_FadeInOutTime": 0.4,
             "_BounceAnim": {"keys": [[0, 0, 0, 3], [0.6, 1.15, 0, 0], [1, 1, 0, 0]]}},
            {"type": "GUIButtonNewMonster", "_InOut": "HUD/ButtonNewEnemy"}],
            glue={"Vertical": "NieLep", "Horizontal": "Lewo", "_Offset": [24, 0]}),
        {"name": "WaveCounter", "layer": 5, "position": [0, 134, -2], "components": [
            {"type": "MeshRenderer", "material": "GuiSkin"},
            {"type": "GUISlicedQuad", "_Cell": "Plate", "Zaczepienie": "LewyDolny", "Wymiary": [104, 44], "BorderScale": 0.5},
            # Beside the fast-forward button (50 units at the left edge) at every window size, its
            # top 2 units below the screen's top edge.
            {"type": "IconGlue", "GUICamera": "GUICamera", "Vertical": "Gora", "Horizontal": "Lewo", "_Offset": [59, -2],
             "_OffsetInGuiUnits": True}],
         "children": [
             ptext("Caption", (52, 30, -1), "waves left", 18, (0.85, 0.9, 1, 1)),
             # Blank until the stage's number of waves is known (the HUD starts before its stage).
             ptext("Number", (52, 13, -1), "", 32, (1, 0.86, 0.45, 1),
                   extra=[{"type": "TextWavesNum", "_TextNumWaves": "HUD/WaveCounter/Number"}])]},
    ] + [slot(i) for i in range(3)]}
    objs.append(hud)
    objs.append({"name": "TowerIcons", "layer": 8, "children": [tower_icon(*t) for t in TOWERS]})
    objs.append({"name": "Darken", "template": "GuiDarken", "position": [0, 0, -10], "components": [
        {"type": "FastGUITextureC", "Wymiary": [2000, 1000]}]})

    pause = half_dialog({"name": "DialogPauseMenu", "layer": 8, "position": [0, 0, -30], "components": [
        {"type": "BoxCollider", "size": [500, 470, 10]},
        {"type": "DialogPauseMenu", "_FindParts": True},
        {"type": "DialogBounceScaleInOut", "_FadeInOutTime": 0.3,
         "_BounceAnim": {"keys": [[0, 0, 0, 3.2], [0.65, 1.1, 0, 0], [1, 1, 0, 0]]}}],
        "children": [
            sliced("Frame", (0, 0, 0), "Panel", (500, 470)),
            sliced("TitleRibbon", (0, 232, -1), "Ribbon", (340, 86)),
            text("Title", (0, 238, -2), "Paused", 36),
            button("ButtonResume", (0, 100, -1), "Resume", size=(340, 84)),
            button("ButtonReset", (0, 0, -1), "Restart", "GuiButtonOrange", size=(340, 84)),
            button("ButtonQuit", (0, -100, -1), "Quit", "GuiButtonRed", size=(340, 84)),
            text("Hint", (0, -186, -1), "Esc resumes", 22, (0.8, 0.85, 1, 0.8))]})
    objs.append(pause)
    end = half_dialog({"name": "DialogEndGame", "layer": 8, "position": [0, 0, -30], "components": [
        {"type": "BoxCollider", "size": [560, 420, 10]},
        {"type": "DialogEndGame", "_FindParts": True, "_TextTitle": "DialogEndGame/Title",
         "_TextTotalPoints": "DialogEndGame/Score"},
        {"type": "DialogBounceScaleInOut", "_FadeInOutTime": 0.4,
         "_BounceAnim": {"keys": [[0, 0, 0, 3.2], [0.65, 1.1, 0, 0], [1, 1, 0, 0]]}}],
        "children": [
            sliced("Frame", (0, 0, 0), "Panel", (560, 420)),
            sliced("TitleRibbon", (0, 206, -1), "Ribbon", (380, 86)),
            text("Title", (0, 212, -2), "Stage won!", 36),
            # The score starts left of the middle, so a six-digit one still ends inside the frame.
            quad("GemIcon", (-150, 60, -1), "GemRed", (64, 64)),
            text("Score", (-90, 60, -1), "Score 0", 36, (1, 0.86, 0.45, 1), anchor=3, align=0),
            button("ButtonReset", (-130, -110, -1), "Again", "GuiButtonOrange", size=(220, 84)),
            button("ButtonNext", (130, -110, -1), "Continue", size=(220, 84))]})
    objs.append(end)
    objs.append(half_dialog({"name": "DialogConfirm", "template": "DialogConfirm", "position": [0, 0, -60]}))
    # One help card per page the new-enemy button can open; a tap anywhere ("Ekran") closes it.
    pages = [{"name": "Page%d" % i, "active": False, "children": [
        dict(text("Text", (0, 10, -1), HELP_PAGES.get(i, "Something new!"), 30, (0.35, 0.2, 0.05, 1)),
             components=[{"type": "TextMesh", "text": HELP_PAGES.get(i, "Something new!"), "fontSize": 30,
                          "color": [0.35, 0.2, 0.05, 1]},
                         {"type": "GUITextShadow", "_Color": [1, 1, 1, 0.5], "_Offset": [1, -1, 0.5]}])]}
             for i in range(NUM_HELP_PAGES)]
    tut = half_dialog({"name": "DialogTutorial", "layer": 8, "position": [0, 0, -40], "components": [
        {"type": "DialogTutorial", "_FindParts": True, "_IsModal": True, "_Ekran": "DialogTutorial/Ekran",
         "_HelpImages": "DialogTutorial/Pages",
         "_Tutorial": [{"_TutorialObject": "DialogTutorial/Pages/Page%d" % i, "_TutorialID": HELP_IDS[i]}
                       for i in range(NUM_HELP_PAGES)]},
        {"type": "DialogBounceScaleInOut", "_FadeInOutTime": 0.35,
         "_BounceAnim": {"keys": [[0, 0, 0, 3.2], [0.65, 1.1, 0, 0], [1, 1, 0, 0]]}}],
        "children": [
            {"name": "Ekran", "layer": 8, "position": [0, 0, -4],
             "components": [{"type": "BoxCollider", "size": [2600, 1500, 10]}]},
            sliced("Frame", (0, 0, 0), "PanelLight", (560, 340)),
            sliced("TitleRibbon", (0, 166, -1), "Ribbon", (300, 86)),
            text("Title", (0, 172, -2), "New!", 36),
            {"name": "Pages", "children": pages},
            text("Hint", (0, -130, -1), "tap to go on", 22, (0.35, 0.2, 0.05, 0.8))]})
    objs.append(tut)
    return objs


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    args = ap.parse_args()
    out = os.path.join(os.path.abspath(args.out_dir), "scenes")
    os.makedirs(out, exist_ok=True)
    for name, objects in (("GuiDemo", guidemo()), ("GUIpanel", guipanel())):
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump({"format": 1, "objects": objects}, f, indent=1)
            f.write("\n")
    print("wrote GuiDemo and GUIpanel to %s" % out)


if __name__ == "__main__":
    main()
