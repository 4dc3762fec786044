#!/usr/bin/env python3
"""Writes the splash and menu scenes and the loading screen template (the scene files next to this
one and ../templates/ImageLoadingScreen.json). UI units are those of a 1080 x 1920 screen.
Run again after changing the look:  python3 content/scenes/make_home_scenes.py
With --fixture DIR LEVEL... it writes the same scenes for a test's content root instead: the given
level scripts, no localization sheet, no dialogs, no sprites:
  python3 content/scenes/make_home_scenes.py --fixture tests/game/session/fixtures LevelA LevelA LevelB LevelA LevelA
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REF = [1080, 1920]
INK = "#2f3142"
CREAM = "#fff9ee"
PILL = "sprites/ui/pill-button.png"
CIRCLE = "sprites/ui/circle.png"
PANEL = "sprites/ui/panel.png"
LEVELS = ["Level1", "Level2", "Level3"]
FIXTURE = False  # set by --fixture


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(0, 0), stretch=False):
    lo, hi = ((0, 0), (1, 1)) if stretch else (anchor, anchor)
    return {"type": "RectTransform", "fields": {"anchorMin": list(lo), "anchorMax": list(hi),
                                                 "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def node(name, *components, children=()):
    out = {"name": name, "components": list(components)}
    if children:
        out["children"] = list(children)
    return out


def image(color, sprite=None, **fields):
    f = {"color": color, **fields}
    if sprite and not FIXTURE:
        f["sprite"] = sprite
    return {"type": "Image", "fields": f}


def label(text, size, color=CREAM, bold=True, align="Center"):
    return {"type": "Label", "fields": {"text": text, "fontSize": size, "bold": bold, "alignment": align,
                                        "verticalAlignment": "Middle", "color": color, "touchTarget": False}}


def localizer(text_id, path):
    return {"type": "TextLocalizer", "fields": {"id": text_id, "textComponent": path}}


def text(name, parent, text_id, english, size, anchor=(0.5, 0.5), pos=(0, 0), box=(900, 120), color=CREAM,
         bold=True):
    """A label whose text comes from the localization sheet (`english` until it is read)."""
    return node(name, rect(anchor, pos, box), label(english, size, color, bold),
                localizer(text_id, parent + "/" + name))


def canvas(order):
    return [rect(stretch=True), {"type": "Canvas", "fields": {"sortingOrder": order}},
            {"type": "CanvasScaler", "fields": {"mode": "ScaleWithScreenSize", "referenceResolution": REF}}]


def camera(color):
    return node("Main Camera", {"type": "Camera2D", "fields": {"backgroundColor": color}}, {"type": "CameraFit"})


def backdrop(top, bottom):
    """A sky of two bands and a row of hills, drawn from the shared shapes."""
    return [
        node("Sky", rect(stretch=True), image(top)),
        node("SkyLow", rect((0.5, 0), (0, 520), (1080, 1040)), image(bottom)),
        node("HillBack", rect((0.5, 0), (-300, 180), (1300, 700)), image("#8fcf7e", CIRCLE)),
        node("HillFront", rect((0.5, 0), (380, 80), (1300, 600)), image("#6cb35e", CIRCLE)),
        node("Ground", rect((0.5, 0), (0, 90), (1080, 180)), image("#5a9e50")),
    ]


def context(starting):
    if FIXTURE:
        return node("GameContext", {"type": "GameContext", "fields": {
            "startingScene": starting, "sceneData": ["SplashSceneData", "GameplaySceneData", "MenuSceneData"],
            "LevelScripts": LEVELS, "localizeAsset": "", "adCooldown": 30}})
    return node("GameContext",
                {"type": "GameContext", "fields": {
                    "startingScene": starting,
                    "sceneData": ["SplashSceneData", "GameplaySceneData", "MenuSceneData"],
                    "LevelScripts": LEVELS, "localizeAsset": "Localization", "adCooldown": 30,
                    "dialogManager": "GameContext"}},
                {"type": "DialogManager", "fields": {"modalDialogData": [
                    "YesNoDialogData", "NotificationOkDialogData", "AutoHideNotificationDialogData",
                    "InputDialogData", "RateDialogData"]}})


def title_card(parent, pos):
    return [
        node("Sun", rect((0.5, 0.5), (pos[0] + 300, pos[1] + 260), (220, 220)), image("#ffd766", CIRCLE)),
        text("Title", parent, "home_title", "Mira's Garden", 96, pos=pos, box=(1060, 150), color=INK),
        text("Tagline", parent, "home_tagline", "A little story of choices", 52, pos=(pos[0], pos[1] - 130),
             box=(1000, 90), color="#4d5a7a", bold=False),
    ]


def splash():
    ui = node("UI", *canvas(0), {"type": "SplashPresenter"},
              children=backdrop("#bfe6ff", "#e3f4ff") + title_card("UI", (0, 280)))
    return {"roots": [context("SplashScene"), camera("#bfe6ff"),
                      node("Splash", {"type": "SplashScene", "fields": {"scenePresenter": "UI"}}), ui]}


def round_button(name, parent, glyph, text_id, english, pos, color):
    """An icon button: a round badge with a glyph and a caption under it."""
    path = parent + "/" + name
    return node(name, rect((0.5, 0.5), pos, (190, 190)), image(color, CIRCLE), {"type": "Button"}, children=[
        node("Ring", rect(stretch=True, size=(-30, -30)), image("#ffffff33", CIRCLE)),
        node("Icon", rect(stretch=True, pos=(0, 4)), label(glyph, 96, CREAM)),
        text("Caption", path, text_id, english, 36, pos=(0, -135), box=(280, 60), color=INK),
    ])


def menu_panel():
    parent = "UI/MenuPanel"
    buttons = [
        # The top row keeps its captions' boxes on the screen (the longest is "Sin anuncios").
        ("settingButton", "\u2699", "menu_settings", "Settings", (400, 820), "#7b88a8"),
        ("noAdsBtn", "\u2298", "menu_no_ads", "No ads", (-400, 820), "#e0685e"),
        ("vipBtn", "\u265b", "menu_vip", "VIP", (-170, 820), "#c69a2e"),
        ("levelBtn", "\u2630", "menu_levels", "Levels", (-330, -640), "#56a4de"),
        ("skinBtn", "\u2740", "menu_skins", "Skins", (-110, -640), "#ee7896"),
        ("roomBtn", "\u2302", "menu_room", "Room", (110, -640), "#a070cc"),
        ("especiallyBtn", "\u2605", "menu_special", "Special", (330, -640), "#f4a23c"),
    ]
    play = node("playButton", rect((0.5, 0.5), (0, -250), (620, 200)), image("#6cc25a", PILL), {"type": "Button"},
                children=[text("Label", parent + "/playButton", "menu_play", "Play", 84, pos=(0, 6),
                               box=(600, 180))])
    refs = {b[0]: parent + "/" + b[0] for b in buttons}
    refs["playButton"] = parent + "/playButton"
    children = backdrop("#bfe6ff", "#e3f4ff") + title_card(parent, (0, 280)) + [play] + [
        round_button(n, parent, g, i, e, p, c) for n, g, i, e, p, c in buttons]
    return node("MenuPanel", *canvas(10), {"type": "CanvasGroup"}, {"type": "TouchReceiver"},
                {"type": "MenuPanel", "fields": refs}, children=children)


def level_item(parent):
    path = parent + "/LevelItem"

    def look(name, color, children, button=True):
        comps = [rect(stretch=True, size=(-40, -16)), image(color, PILL)]
        if button:
            comps.append({"type": "Button"})
        return node(name, *comps, children=children)

    current = look("objCurrent", "#f4a23c", [
        node("Badge", rect((0, 0.5), (120, 0), (150, 150)), image("#ffffff44", CIRCLE), children=[
            node("Number", rect(stretch=True, pos=(0, 4)), label("1", 68, CREAM))]),
        text("Caption", path + "/objCurrent", "levels_play", "Play now", 60, anchor=(0, 0.5), pos=(430, 4),
             box=(420, 110)),
        node("Arrow", rect((1, 0.5), (-90, 4), (120, 120)), label("\u25b6", 70, CREAM)),
    ])
    completed = look("objCompleted", "#6cc25a", [
        node("Badge", rect((0, 0.5), (120, 0), (150, 150)), image("#ffffff44", CIRCLE), children=[
            node("Number", rect(stretch=True, pos=(0, 4)), label("1", 68, CREAM))]),
        text("Caption", path + "/objCompleted", "levels_replay", "Play again", 60, anchor=(0, 0.5), pos=(430, 4),
             box=(420, 110)),
        node("Check", rect((1, 0.5), (-90, 0), (96, 96)), image("#ffffff", "sprites/shop/ui/check.png")),
    ])
    locked = look("objLock", "#b9bfcc", [
        node("Lock", rect((0, 0.5), (120, 0), (96, 96)), image("#ffffff", "sprites/shop/ui/lock.png")),
        text("Caption", path + "/objLock", "levels_locked", "Locked", 60, anchor=(0, 0.5), pos=(430, 4),
             box=(420, 110), color="#f3f4f8"),
    ], button=False)
    refs = {"objLock": path + "/objLock", "objCurrent": path + "/objCurrent",
            "objCompleted": path + "/objCompleted",
            "labelLevelCurrent": path + "/objCurrent/Badge/Number",
            "labelLevelCompleted": path + "/objCompleted/Badge/Number"}
    item = node("LevelItem", rect((0.5, 0.5), (0, 0), (860, 180)), {"type": "UIItemLevel", "fields": refs},
                children=[current, completed, locked])
    item["active"] = False
    for child in item["children"]:
        child["active"] = False
    return item


def level_panel():
    parent = "UI/PanelLevelView"
    back = node("buttonBack", rect((0.5, 0), (0, 170), (460, 150)), image("#56a4de", PILL), {"type": "Button"},
                children=[text("Label", parent + "/buttonBack", "levels_back", "Back", 64, pos=(0, 6),
                               box=(440, 130))])
    sheet = node("Sheet", rect((0.5, 0.5), (0, 40), (960, 1500)), image(CREAM, PANEL))
    title = text("Title", parent, "levels_title", "Levels", 100, anchor=(0.5, 1), pos=(0, -260), box=(900, 140),
                 color=INK)
    listing = node("Container", rect((0.5, 0.5), (0, -10), (880, 1120)),
                   {"type": "ScrollList", "fields": {"itemHeight": 190, "spacing": 12}})
    refs = {"container": parent + "/Container", "buttonBack": parent + "/buttonBack",
            "uiItemlevel": parent + "/LevelItem"}
    surface = canvas(20)
    # Hidden until the menu shows it: the frames between the scene's load and its entry draw the menu
    # alone, not an empty panel (and decode none of the panel's images).
    surface[1]["enabled"] = False
    return node("PanelLevelView", *surface, {"type": "CanvasGroup"}, {"type": "TouchReceiver"},
                {"type": "PanelLevelView", "fields": refs}, children=[
                    node("Backdrop", rect(stretch=True), image("#1a2a3acc")), sheet, title, listing,
                    level_item(parent), back])


def menu():
    ui = node("UI", *canvas(0), {"type": "MenuHomePresenter"}, children=[menu_panel(), level_panel()])
    return {"roots": [camera("#bfe6ff"), node("Menu", {"type": "MenuScene", "fields": {"scenePresenter": "UI"}}),
                      ui]}


def loading_screen(parent="ImageLoadingScreen", duration=1.0):
    return node(parent, *canvas(95), {"type": "ImageLoadingScene", "fields": {
        "slider": parent + "/Bar/Fill", "duration": duration}}, children=backdrop("#bfe6ff", "#e3f4ff") + title_card(
        parent, (0, 280)) + [
        text("Loading", parent, "loading_text", "Loading...", 52, anchor=(0.5, 0), pos=(0, 420), box=(800, 80),
             color=INK),
        node("Bar", rect((0.5, 0), (0, 330), (640, 56)), image(INK, PILL), children=[
            node("Fill", rect(stretch=True, size=(-16, -16)),
                 image("#f4a23c", PILL, fillMethod="Horizontal", fillAmount=0))]),
    ])


def write(path, comment, data, root=os.path.join(HERE, "..")):
    with open(os.path.join(root, path), "w", encoding="utf-8") as out:
        out.write("// " + comment + " Written by make_home_scenes.py.\n")
        json.dump(data, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    root = os.path.join(HERE, "..")
    if len(sys.argv) > 2 and sys.argv[1] == "--fixture":
        FIXTURE, root, LEVELS = True, sys.argv[2], sys.argv[3:]
    write("scenes/Splash.json", "The first scene: the game context and the title card; it moves straight on to the "
          "level.", splash(), root)
    write("scenes/Menu.json", "The home menu with its level panel.", menu(), root)
    if FIXTURE:
        # A bar shorter than any scene change, and one longer than the change out of the menu.
        write("templates/ImageLoadingScreen.json", "A loading screen quicker than a scene change.",
              loading_screen(duration=0.25), root)
        write("templates/SlowLoadingScreen.json", "A loading screen slower than a scene change.",
              loading_screen("SlowLoadingScreen", 3.0), root)
    else:
        write("templates/ImageLoadingScreen.json", "The loading screen: the title card and a bar that fills.",
              loading_screen(), root)
