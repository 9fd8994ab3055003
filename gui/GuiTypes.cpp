/*
 * Ties the GUI component classes to text names in the engine's ComponentRegistry, all in one free
 * function. Each call pairs a class with a text equal to its class name. The function keeps no
 * state, tests no condition and returns nothing, so a caller learns nothing from it about success.
 * It has to run before the registry can give back these types by name.
 */
#include "gui/GuiTypes.h"

#include "engine/core/ComponentType.h"
#include "engine/render/TextMesh.h"
#include "gui/CamAspectTransform.h"
#include "gui/AspectTransform.h"
#include "gui/CameraData.h"
#include "gui/CameraStageEnter.h"
#include "gui/DialogBounceScaleInOut.h"
#include "gui/DialogConfirm.h"
#include "gui/DialogConfirmExitGame.h"
#include "gui/DialogFadeInOut.h"
#include "gui/DialogLocalMoveFromTo.h"
#include "gui/DialogManager.h"
#include "gui/DialogMoveFromTo.h"
#include "gui/DialogMoveFromToLinear.h"
#include "gui/DialogPressBounceScaleInOut.h"
#include "gui/DialogScaleInOut.h"
#include "gui/Drag.h"
#include "gui/FastGUIFadeInOut.h"
#include "gui/FastGUITextureC.h"
#include "gui/GUICamera.h"
#include "gui/GUIButtonFastForward.h"
#include "gui/GUIButtonNewMonster.h"
#include "gui/GUIButtonPause.h"
#include "gui/GUIButtonPlay.h"
#include "gui/GUIButtonPowerUp.h"
#include "gui/GUIButtonSkin.h"
#include "gui/GUITowerButton.h"
#include "gui/GameplayInput.h"
#include "gui/GUIClipCamera.h"
#include "gui/GUICtrlAnim.h"
#include "gui/GUICtrlProgressBar.h"
#include "gui/GUICtrlRotate.h"
#include "gui/GUICtrlScreenSlider.h"
#include "gui/GUIDialogScript.h"
#include "gui/GUIButtonUpgrade.h"
#include "gui/GUIIconUpgrade.h"
#include "gui/GUIMenuTowerBrain.h"
#include "gui/GUIMenuTowerSelect.h"
#include "gui/GuiButtonBrainTower.h"
#include "gui/GuiButtonSell.h"
#include "gui/GUIPane.h"
#include "gui/GUIQuad.h"
#include "gui/GUISlicedQuad.h"
#include "gui/GUITextShadow.h"
#include "gui/GuiDemoMenu.h"
#include "gui/GuiDemoTransitions.h"
#include "gui/TDialogScroll.h"
#include "gui/GUITexture.h"
#include "gui/GameInput.h"
#include "gui/IconGlue.h"
#include "gui/KineticPageScroll.h"
#include "gui/KineticScroll.h"
#include "gui/MyProgressBar.h"
#include "gui/PlatformText.h"
#include "gui/ProgressBarScript.h"
#include "gui/ProgressRing.h"
#include "gui/SliderControl.h"
#include "gui/TDialog.h"
#include "gui/TextFail.h"
#include "gui/TextMeshColorSetup.h"
#include "gui/TextWavesNum.h"
#include "gui/TextWavesNumEndless.h"

using engine::ComponentRegistry;

// A new GUI component needs its header included above and one line here. The compiler checks the
// class in the angle brackets but not the text: a misspelt name still builds, and a lookup by the
// right name would then miss the type.
void RegisterGuiTypes() {
    // Input and dialogs.
    ComponentRegistry::Register<GameInput>("GameInput");
    // Registering this base does not cover the classes derived from it: GuiDemoMenu and
    // GuiDemoTransitions have lines of their own further down.
    ComponentRegistry::Register<TDialog>("TDialog");
    ComponentRegistry::Register<DialogManager>("DialogManager");
    // GuiDemoMenu passes the same text to DialogManager::ShowDialog and casts the dialog it gets
    // back to this class, so check that code as well when either is renamed.
    ComponentRegistry::Register<DialogConfirm>("DialogConfirm");
    ComponentRegistry::Register<DialogConfirmExitGame>("DialogConfirmExitGame");
    ComponentRegistry::Register<TDialogScroll>("TDialogScroll");
    // Transitions.
    ComponentRegistry::Register<DialogScaleInOut>("DialogScaleInOut");
    // There is no line here for DialogInOut, the type through which the sell button and the
    // showcase windows drive their transitions; the names given are those of the specific kinds.
    ComponentRegistry::Register<DialogBounceScaleInOut>("DialogBounceScaleInOut");
    ComponentRegistry::Register<DialogPressBounceScaleInOut>("DialogPressBounceScaleInOut");
    ComponentRegistry::Register<DialogFadeInOut>("DialogFadeInOut");
    // The three move types differ only by a prefix or a suffix. When copying such a line, change
    // the class and the text together, or one name would bring up another kind of movement.
    ComponentRegistry::Register<DialogMoveFromTo>("DialogMoveFromTo");
    ComponentRegistry::Register<DialogMoveFromToLinear>("DialogMoveFromToLinear");
    ComponentRegistry::Register<DialogLocalMoveFromTo>("DialogLocalMoveFromTo");
    // Scrollers and controls.
    ComponentRegistry::Register<KineticScroll>("KineticScroll");
    ComponentRegistry::Register<KineticPageScroll>("KineticPageScroll");
    ComponentRegistry::Register<GUICtrlRotate>("GUICtrlRotate");
    ComponentRegistry::Register<GUICtrlScreenSlider>("GUICtrlScreenSlider");
    ComponentRegistry::Register<SliderControl>("SliderControl");
    ComponentRegistry::Register<GUIPane>("GUIPane");
    ComponentRegistry::Register<GUITexture>("GUITexture");
    ComponentRegistry::Register<GUIDialogScript>("GUIDialogScript");
    // Meshes, animators and bars.
    ComponentRegistry::Register<FastGUITextureC>("FastGUITextureC");
    ComponentRegistry::Register<GUIQuad>("GUIQuad");
    ComponentRegistry::Register<GUISlicedQuad>("GUISlicedQuad");
    ComponentRegistry::Register<FastGUIFadeInOut>("FastGUIFadeInOut");
    ComponentRegistry::Register<GUICtrlAnim>("GUICtrlAnim");
    // The three bar classes here and the ring are separate types and cannot be swapped by name
    // alone: GuiDemoMenu, for one, drives MyProgressBar by writing its Value and ProgressRing by
    // calling Percent.
    ComponentRegistry::Register<MyProgressBar>("MyProgressBar");
    ComponentRegistry::Register<GUICtrlProgressBar>("GUICtrlProgressBar");
    ComponentRegistry::Register<ProgressBarScript>("ProgressBarScript");
    ComponentRegistry::Register<ProgressRing>("ProgressRing");
    // The skin: button states, text shadows, clipped lists.
    ComponentRegistry::Register<GUIButtonSkin>("GUIButtonSkin");
    ComponentRegistry::Register<GUITextShadow>("GUITextShadow");
    ComponentRegistry::Register<GUIClipCamera>("GUIClipCamera");
    // Texts, counters and layout.
    ComponentRegistry::Register<TextMeshColorSetup>("TextMeshColorSetup");
    ComponentRegistry::Register<PlatformText>("PlatformText");
    ComponentRegistry::Register<TextWavesNum>("TextWavesNum");
    ComponentRegistry::Register<TextWavesNumEndless>("TextWavesNumEndless");
    ComponentRegistry::Register<TextFail>("TextFail");
    // IconGlue has a field also called GUICamera, which it reads as an engine::Camera. Renaming
    // the GUICamera class registered below does not touch that field.
    ComponentRegistry::Register<IconGlue>("IconGlue");
    ComponentRegistry::Register<AspectTransform>("AspectTransform");
    ComponentRegistry::Register<CamAspectTransform>("CamAspectTransform");
    // The GUI showcase (scene GuiDemo).
    ComponentRegistry::Register<GuiDemoMenu>("GuiDemoMenu");
    // The menu opens the transitions window under the dialog name "DialogTransitions", which is
    // not the type name given here; the two must not be mixed up.
    ComponentRegistry::Register<GuiDemoTransitions>("GuiDemoTransitions");
    // The in-stage GUI.
    ComponentRegistry::Register<GUICamera>("GUICamera");
    ComponentRegistry::Register<Drag>("Drag");
    ComponentRegistry::Register<CameraStageEnter>("CameraStageEnter");
    ComponentRegistry::Register<GUIMenuTowerSelect>("GUIMenuTowerSelect");
    ComponentRegistry::Register<CameraData>("CameraData");
    // Not to be confused with GameInput, registered at the top: the names are close, but they
    // stand for two classes.
    ComponentRegistry::Register<GameplayInput>("GameplayInput");
    ComponentRegistry::Register<GUITowerButton>("GUITowerButton");
    ComponentRegistry::Register<GUIButtonPause>("GUIButtonPause");
    ComponentRegistry::Register<GUIButtonFastForward>("GUIButtonFastForward");
    ComponentRegistry::Register<GUIButtonPlay>("GUIButtonPlay");
    ComponentRegistry::Register<GUIButtonNewMonster>("GUIButtonNewMonster");
    ComponentRegistry::Register<GUIButtonPowerUp>("GUIButtonPowerUp");
    ComponentRegistry::Register<GUIButtonUpgrade>("GUIButtonUpgrade");
    // The prefix is spelt "Gui" here and "GUI" in the neighbouring lines. The text follows the
    // capitals of the class, so copy them exactly.
    ComponentRegistry::Register<GuiButtonSell>("GuiButtonSell");
    ComponentRegistry::Register<GUIIconUpgrade>("GUIIconUpgrade");
    ComponentRegistry::Register<GUIMenuTowerBrain>("GUIMenuTowerBrain");
    // One registration serves both the research menu's button and the progress icon, since the
    // same class switches between the two roles at run time.
    ComponentRegistry::Register<GuiButtonBrainTower>("GuiButtonBrainTower");
}
