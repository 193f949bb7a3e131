#!/usr/bin/env python3
"""Writes the main tabs' templates (the tab bar, the four pages, the care page and its cat drawer) and
the care list's cell as template JSON under assets/Resources/Prefabs/Interface. Layout lives here so
that positions are computed, not typed; run it after changing the layout and commit what it writes."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources")
ATLAS = "Atlases/Common"
TITLE_FONT = "Fonts/NanumSquareRoundBold"
BODY_FONT = "Fonts/NanumGothic"
BROWN = [81 / 255, 52 / 255, 44 / 255, 1]
GREY = [220 / 255, 220 / 255, 220 / 255, 1]
WHITE = [1, 1, 1, 1]
CREAM = [1.0, 0.97, 0.9, 1]

# Design space: 720 x 1280, origin at the centre, y up.
HEADER_Y = 585
TAB_BAR_Y = -575
PAGE_WIDTH = 720
CLIP_TOP = 530
CLIP_BOTTOM = -510
DRAWER_REST_Y = -420  # the drawer's top edge while closed
DRAWER_HEIGHT = 940
# References and event targets are paths from the template root.
CARE = "TabPanel/Pages/CarePage"
DRAWER = CARE + "/WindowPanel"


def obj(name, pos=None, comps=None, children=None, active=True, template=None):
    o = {"name": name}
    if template:
        o["template"] = template
    if not active:
        o["active"] = False
    if pos is not None:
        o["transform"] = {"position": [pos[0], pos[1], 0]}
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def sprite(name, w, h, depth, sliced=False, color=None, raycast=False):
    f = {"atlas": ATLAS, "spriteName": name, "width": w, "height": h, "depth": depth}
    if sliced:
        f["type"] = 1
    if color:
        f["color"] = color
    if raycast:
        f["raycastTarget"] = True
    return {"type": "UISprite", "fields": f}


def label(text, size, depth, w, h, color=None, font=BODY_FONT, outline=None, align=2, pivot=None):
    f = {"text": text, "fontSize": size, "font": font, "width": w, "height": h, "depth": depth,
         "color": color or BROWN, "alignment": align, "overflowMethod": 0}
    if outline:
        f.update({"effectStyle": 2, "effectColor": outline, "effectDistance": [2, 2]})
    if pivot is not None:
        f["pivot"] = pivot
    return {"type": "UILabel", "fields": f}


def button(target, component, method, argument=None):
    d = {"target": target, "component": component, "method": method}
    if argument is not None:
        d["argument"] = argument
    return {"type": "UIButton", "fields": {"onClick": [d]}}


def ref(path, type_name):
    return {"path": path, "type": type_name}


def list_cell(name, w, h, fields, children, component=None):
    """A cell of a recycled list: its touch area, the drag that scrolls the list under it, and the cell
    component (named as the template unless given) with its fields."""
    return {"name": name, "components": [
        {"type": "UIWidget", "fields": {"width": w, "height": h, "raycastTarget": True}},
        {"type": "UIReuseMultiVerticalDragScrollView"},
        {"type": component or name, "fields": fields}], "children": children}


# ---- the care list's cell ----------------------------------------------------------------------------
def care_cell():
    w, h = 200, 296
    return list_cell("CareCatCell", w, h, {
                "_imageUT": ref("Thumb", "UITexture"),
                "_hideImageUS": ref("Hidden", "UISprite"),
                "_normalUS": ref("Normal", "UISprite"),
                "_selectedUS": ref("Selected", "UISprite"),
                "_serialNumberUL": ref("Serial", "UILabel"),
                "_genUL": ref("Gen/Value", "UILabel"),
                "_crossBreedSpeedUL": ref("Speed", "UILabel"),
                "_crossBreedWaitingTimer": ref("Timer", "UITimer"),
                "_crossBreedBlockUS": "BreedBlock",
                "_growthBlockUS": "GrowthBlock",
                "_classUS": ref("Class", "UISprite")}, [
            obj("Normal", comps=[sprite("Panel_Card", w, h, 1, sliced=True)]),
            obj("Selected", comps=[sprite("Panel_CardSelected", w, h, 1, sliced=True)]),
            obj("Thumb", (0, 28), comps=[{"type": "UITexture", "fields": {"width": 108, "height": 192, "depth": 3}}]),
            obj("Hidden", (0, 28), comps=[sprite("Icn_Box", 96, 96, 4)]),
            obj("Class", (-68, 118), comps=[sprite("Icn_Class_A", 48, 48, 6)]),
            obj("Gen", (62, 118), comps=[sprite("Panel_SelectBox", 60, 36, 5, sliced=True)], children=[
                obj("Value", comps=[label("1", 20, 6, 56, 30, font=TITLE_FONT)])]),
            obj("Serial", (0, -80), comps=[label("CAT#0", 22, 6, 186, 30, font=TITLE_FONT)]),
            obj("Speed", (0, -104), comps=[label("", 18, 6, 186, 24, color=[0.55, 0.4, 0.35, 1])]),
            obj("Timer", (8, -128), active=False, comps=[label("00:00:00", 20, 8, 150, 26, color=[0.85, 0.42, 0.3, 1]), {"type": "UITimer", "fields": {"_label": ref("Timer", "UILabel")}}], children=[
                obj("Icon", (-70, 0), comps=[sprite("Icn_Timer", 24, 24, 8)])]),
            obj("BreedBlock", comps=[sprite("Mask_Expired", w, h, 9, sliced=True, color=[1, 1, 1, 0.85])], children=[
                obj("Text", comps=[label("교배 등록 중", 24, 10, 180, 40, color=WHITE, font=TITLE_FONT, outline=BROWN)])]),
            obj("GrowthBlock", comps=[sprite("Mask_Expired", w, h, 9, sliced=True, raycast=True),
                                      button(".", "CareCatCell", "GrowthMaskClickCallback")], children=[
                obj("Text", comps=[label("성장 완료!", 26, 10, 180, 40, color=WHITE, font=TITLE_FONT, outline=BROWN)])]),
        ])


# ---- the breeding popup's partner list's cell ------------------------------------------------------------
def crossbreeding_cell():
    w, h = 200, 260
    return list_cell("CrossBreedingCatCell", w, h, {
                "_imageUT": ref("Visible/Thumb", "UITexture"),
                "_visible": "Visible",
                "_normalUS": ref("Visible/Normal", "UISprite"),
                "_selectedUS": ref("Visible/Selected", "UISprite"),
                "_serialNumberUL": ref("Visible/Serial", "UILabel"),
                "_genUL": ref("Visible/Gen/Value", "UILabel"),
                "_classUS": ref("Visible/Class", "UISprite")}, [obj("Visible", children=[
            obj("Normal", comps=[sprite("Panel_Card", w, h, 1, sliced=True)]),
            obj("Selected", comps=[sprite("Panel_CardSelected", w, h, 1, sliced=True)]),
            obj("Thumb", (0, 16), comps=[{"type": "UITexture", "fields": {"width": 100, "height": 178, "depth": 3}}]),
            obj("Class", (-68, 100), comps=[sprite("Icn_Class_A", 44, 44, 6)]),
            obj("Gen", (62, 100), comps=[sprite("Panel_SelectBox", 60, 36, 5, sliced=True)], children=[
                obj("Value", comps=[label("1", 20, 6, 56, 30, font=TITLE_FONT)])]),
            obj("Serial", (0, -96), comps=[label("CAT#0", 22, 6, 186, 30, font=TITLE_FONT)]),
            obj("Detail", (70, -60), comps=[sprite("Btn_Circle", 44, 44, 6, raycast=True), button(".", "CrossBreedingCatCell", "DetailClickCallback")],
                children=[obj("Icon", comps=[sprite("Icn_Search", 26, 26, 7)])])])])


# ---- the tab bar ---------------------------------------------------------------------------------------
TABS = [(1, "펫샵", "Icn_Tab_PetShop", "PetShopPage"), (2, "메인", "Icn_Tab_Main", "CarePage"),
        (3, "교배", "Icn_Tab_CrossBreed", "CrossBreedPage"), (4, "우편함", "Icn_Tab_Mail", "MailPage")]


def tab_bar():
    tabs = []
    for i, (index, text, icon, page) in enumerate(TABS):
        x = -270 + 180 * i
        tabs.append(obj("Tab%d" % index, (x, 0), comps=[
            sprite("Tab_Normal", 170, 118, 21, sliced=True, raycast=True),
            {"type": "TabItem", "fields": {
                "_tabIndex": index,
                "_targetPage": "TabPanel/Pages/" + page,
                "_selectedCell": "TabBar/Tabs/Tab%d/Selected" % index,
                "_textUL": ref("TabBar/Tabs/Tab%d/Text" % index, "UILabel")}},
            button("TabBar/Tabs/Tab%d" % index, "TabItem", "TabSelectCallback")], children=[
            obj("Selected", comps=[sprite("Tab_Selected", 170, 118, 22, sliced=True)], children=[
                obj("Bar", (0, 52), comps=[sprite("Tab_Highlight", 120, 14, 23, sliced=True)])]),
            obj("Icon", (0, 14), comps=[sprite(icon, 66, 66, 24)]),
            obj("Text", (0, -38), comps=[label(text, 24, 25, 160, 32, font=TITLE_FONT, outline=GREY)]),
        ]))
    return obj("TabBar", (0, TAB_BAR_Y), comps=[{"type": "UIPanel", "fields": {"depth": 20}}], children=[
        obj("Back", comps=[sprite("Panel_TabBar", 740, 140, 20, sliced=True, color=GREY, raycast=True)]),
        obj("Tabs", children=tabs)])


def header():
    return obj("Header", (0, HEADER_Y), comps=[{"type": "UIPanel", "fields": {"depth": 20}}], children=[
        obj("Back", comps=[sprite("Panel_Header", 740, 120, 20, sliced=True, color=CREAM, raycast=True)]),
        obj("Profile", (-316, 0), comps=[sprite("Icn_Profile", 60, 60, 22)]),
        obj("UserName", (-280, 0), comps=[label("", 28, 22, 220, 40, font=TITLE_FONT, align=1, pivot=3)]),
        obj("CopyButton", (-30, 0), comps=[sprite("Btn_Circle", 60, 60, 22), button(".", "MainTabControlUI", "ClipboardClickCallback")],
            children=[obj("Icon", comps=[sprite("Icn_Copy", 38, 38, 23)])]),
        obj("GemBox", (160, 0), comps=[sprite("Panel_Input", 200, 56, 21, sliced=True)], children=[
            obj("Icon", (-92, 0), comps=[sprite("Icn_Gem", 56, 56, 23)]),
            obj("Count", (8, 0), comps=[label("0", 26, 23, 140, 36, font=TITLE_FONT)])]),
        obj("BuyGemButton", (262, 0), comps=[sprite("Btn_Circle", 56, 56, 22), button(".", "MainTabControlUI", "BuyGemClickCallback")],
            children=[obj("Icon", comps=[sprite("Icn_Plus", 34, 34, 23)])]),
        obj("SettingButton", (326, 0), comps=[sprite("Btn_Circle", 60, 60, 22), button(".", "MainTabControlUI", "SettingClickCallback")],
            children=[obj("Icon", comps=[sprite("Icn_Setting", 40, 40, 23)])]),
    ])


def page_title(text):
    return obj("Title", (0, 470), comps=[sprite("Panel_Header", 300, 66, 3, sliced=True)], children=[
        obj("Text", comps=[label(text, 30, 4, 280, 44, color=WHITE, font=TITLE_FONT, outline=BROWN)])])


def sort_box(prefix, owner, items, component="MyCatDragWindowPopup"):
    """A sort box: the box with its label and arrows, and the drop-down list of its choices."""
    entries = []
    for i, (index, text) in enumerate(items):
        item = prefix + "/SortBox/DropDown/Item%d" % index
        entries.append(obj("Item%d" % index, (0, -44 - 52 * i), comps=[
            {"type": "UIWidget", "fields": {"width": 200, "height": 50, "depth": 40, "raycastTarget": True}},
            {"type": "DropDownItem", "fields": {"_dropdownIndex": index, "_selectUS": ref(item + "/Select", "UISprite"),
                                                "_selectUL": ref(item + "/SelectText", "UILabel"), "_normalUL": ref(item + "/Text", "UILabel")}},
            button(owner, component, "DropDownSelectItem", index)], children=[
            obj("Select", comps=[sprite("Panel_SelectBox", 196, 46, 41, sliced=True, color=[1.0, 0.82, 0.6, 1])]),
            obj("SelectText", comps=[label(text, 22, 42, 190, 30, font=TITLE_FONT)]),
            obj("Text", comps=[label(text, 22, 42, 190, 30)])]))
    return [
        obj("SortBox", comps=[sprite("Panel_SelectBox", 210, 54, 30, sliced=True, raycast=True),
                              button(owner, component, "DropDownSelectBoxCallback")], children=[
            obj("Text", (-14, 0), comps=[label(items[0][1], 22, 31, 160, 32, font=TITLE_FONT)]),
            obj("Up", (80, 0), comps=[dict(sprite("Icn_Arrow_Up", 28, 28, 31), enabled=False)]),
            obj("Down", (80, 0), comps=[sprite("Icn_Arrow_Down", 28, 28, 31)]),
            obj("DropDown", active=False, comps=[{"type": "UIPanel", "fields": {"depth": 40}}, {"type": "UIDropDownGroup"}], children=[
                obj("Back", (0, -26 - 26 * len(items)), comps=[sprite("Panel_Card", 220, 52 * len(items) + 24, 39, sliced=True, raycast=True)])
            ] + entries)]),
    ]


def drawer():
    """The care page's drawer. Its window rests at local y 0 and opens to 870."""
    sorts = [(1, "전체"), (2, "획득순"), (3, "세대순"), (4, "등급순"), (5, "교배 속도순"), (6, "남은 시간순")]
    list_h = DRAWER_HEIGHT - 190
    window = obj("Window", (0, 0), children=[
        obj("Frame", (0, -DRAWER_HEIGHT / 2), comps=[sprite("Panel_Drawer", 716, DRAWER_HEIGHT, 10, sliced=True, raycast=True)]),
        obj("Handle", (0, -34), comps=[
            {"type": "UIWidget", "fields": {"width": 716, "height": 80, "depth": 11, "raycastTarget": True}},
            {"type": "UIDragObject", "fields": {"target": DRAWER + "/Window", "dragMovement": [0, 1, 0],
                                                "onRelease": [{"target": DRAWER, "component": "MyCatDragWindowPopup", "method": "OnReleaseCallback"}]}},
            button(DRAWER, "MyCatDragWindowPopup", "TogglePopup")], children=[
            obj("Grip", (0, 22), comps=[sprite("Drawer_Handle", 96, 14, 12, sliced=True)]),
            obj("Arrow", (0, -4), comps=[sprite("Icn_Arrow_Up", 34, 34, 12)]),
            obj("Title", (-220, -4), comps=[label("나의 고양이", 28, 12, 220, 40, font=TITLE_FONT)]),
            obj("CurCat", (180, -4), comps=[label("0", 26, 12, 60, 36, font=TITLE_FONT, align=3, pivot=5),
                                            {"type": "TweenAlpha", "enabled": False, "fields": {"from": 0, "to": 1}}]),
            obj("MaxCat", (184, -4), comps=[label("마리", 24, 12, 80, 36, align=1, pivot=3),
                                            {"type": "TweenAlpha", "enabled": False, "fields": {"from": 0, "to": 1}}]),
            obj("Close", (316, -4), comps=[sprite("Btn_Close", 52, 52, 12, raycast=True),
                                           {"type": "TweenAlpha", "enabled": False, "fields": {"from": 0, "to": 1}},
                                           button(DRAWER, "MyCatDragWindowPopup", "CloseClickCallback")])]),
        obj("Tools", (0, -118), children=[
            obj("Sort", (-220, 0), children=sort_box(DRAWER + "/Window/Tools/Sort", DRAWER, sorts)),
            obj("Order", (250, 0), comps=[sprite("Toggle_Off", 104, 52, 30, raycast=True),
                                          {"type": "UIToggle", "fields": {"value": True, "activeSprite": ref(DRAWER + "/Window/Tools/Order/On", "UISprite"),
                                                                          "onChange": [{"target": DRAWER, "component": "MyCatDragWindowPopup", "method": "OnToggleValueChanged"}]}}],
                children=[obj("On", comps=[sprite("Toggle_On", 104, 52, 31)]),
                          obj("Caption", (-110, 0), comps=[label("오름차순", 22, 31, 110, 30)])])]),
        obj("List", (0, -160 - list_h / 2), comps=[
            {"type": "UIPanel", "fields": {"depth": 14, "clipping": 1, "baseClipRegion": [0, 0, 690, list_h], "clipSoftness": [0, 12]}},
            {"type": "UIScrollView", "fields": {"movement": 1, "dragEffect": 2, "restrictWithinPanel": True, "disableDragIfFits": True}},
            {"type": "CareCatListDelegate"}], children=[
            obj("Grid", (-230, list_h / 2 - 140), comps=[{"type": "UIReuseGrid", "fields": {
                "cellTemplate": "Prefabs/Interface/Cell/CareCatCell", "cellWidth": 230, "cellHeight": 310, "columnCount": 3, "extraLines": 1}}])]),
    ])
    return obj("WindowPanel", (0, DRAWER_REST_Y - 0), comps=[
        {"type": "MyCatDragWindowPopup", "fields": {
            "_windowTrans": DRAWER + "/Window",
            "_backgroundAlpha": ref(DRAWER + "/Dim", "TweenAlpha"),
            "_curCatUL": ref(DRAWER + "/Window/Handle/CurCat", "UILabel"),
            "_maxCatUL": ref(DRAWER + "/Window/Handle/MaxCat", "UILabel"),
            "_closeUS": ref(DRAWER + "/Window/Handle/Close", "UISprite"),
            "_btnArrowUS": ref(DRAWER + "/Window/Handle/Arrow", "UISprite"),
            "_selectBoxUL": ref(DRAWER + "/Window/Tools/Sort/SortBox/Text", "UILabel"),
            "_selectBoxUpArrowUS": ref(DRAWER + "/Window/Tools/Sort/SortBox/Up", "UISprite"),
            "_selectBoxDownArrowUS": ref(DRAWER + "/Window/Tools/Sort/SortBox/Down", "UISprite"),
            "_dropdownGroup": ref(DRAWER + "/Window/Tools/Sort/SortBox/DropDown", "UIDropDownGroup"),
            "_careTabUI": ref(CARE, "CareTabUI")}}], children=[
        obj("Dim", (0, -DRAWER_REST_Y + 10), comps=[
            {"type": "UITexture", "fields": {"texture": "Prefabs/Interface/Textures/White", "width": 720, "height": 1060,
                                             "depth": 9, "color": [0.12, 0.07, 0.05, 0]}},
            {"type": "TweenAlpha", "enabled": False, "fields": {"from": 0, "to": 0.6}}]),
        window])


def care_page():
    def satiety(name, sprite_name, color, active):
        return obj(name, active=active, children=[
            obj("Bar", comps=[sprite(sprite_name, 170, 30, 4, sliced=True, color=color)])])
    return obj("CarePage", (PAGE_WIDTH, 0), comps=[
        {"type": "UIWidget", "fields": {"width": PAGE_WIDTH, "height": CLIP_TOP - CLIP_BOTTOM}},
        {"type": "CareTabUI", "fields": {
            "_serialNumberUL": ref(CARE + "/Info/Serial", "UILabel"),
            "_crossBreedTimer": ref(CARE + "/Info/BreedTimer/Value", "UITimer"),
            "_remainSnackUS": CARE + "/Snack/Remain",
            "_buySnackUS": CARE + "/Snack/Buy",
            "_remainSnackUL": ref(CARE + "/Snack/Remain/Count", "UILabel"),
            "_zeroSatietyUW": CARE + "/Info/Satiety/Zero",
            "_redSatietyUW": CARE + "/Info/Satiety/Red",
            "_orangeSatietyUW": CARE + "/Info/Satiety/Orange",
            "_greenSatietyUW": CARE + "/Info/Satiety/Green",
            "_careCatListDelegate": ref(CARE + "/WindowPanel/Window/List", "CareCatListDelegate")}}], children=[
        obj("Info", (-200, 440), children=[
            obj("Back", comps=[sprite("Panel_Card", 290, 136, 2, sliced=True, color=[1, 1, 1, 0.94])]),
            obj("Serial", (0, 36), comps=[label("CAT#0", 28, 4, 260, 36, font=TITLE_FONT)]),
            obj("Satiety", (16, 0), children=[
                obj("Heart", (-112, 0), comps=[sprite("Icn_Heart", 38, 38, 5)]),
                obj("Track", (10, 0), comps=[sprite("Panel_Input", 180, 34, 3, sliced=True)]),
                satiety("Zero", "Panel_Input", [0.75, 0.72, 0.7, 1], True),
                satiety("Red", "Btn_Pink", [0.95, 0.45, 0.42, 1], False),
                satiety("Orange", "Btn_Orange", [1, 1, 1, 1], False),
                satiety("Green", "Btn_Green", [1, 1, 1, 1], False)]),
            obj("BreedTimer", (0, -38), comps=[{"type": "UIWidget", "fields": {"width": 250, "height": 40, "depth": 4, "raycastTarget": True}},
                                               button(CARE, "CareTabUI", "BreedTimerClickCallback")], children=[
                obj("Icon", (-100, 0), comps=[sprite("Icn_Timer", 34, 34, 5)]),
                obj("Value", (10, 0), comps=[label("00:00:00", 24, 5, 180, 32), {"type": "UITimer", "fields": {"_label": ref(CARE + "/Info/BreedTimer/Value", "UILabel")}}])])]),
        obj("Detail", (290, 440), comps=[sprite("Btn_Circle", 84, 84, 4), button(CARE, "CareTabUI", "DetailClickCallback")], children=[
            obj("Icon", comps=[sprite("Icn_Pedigree", 52, 52, 5)])]),
        obj("Snack", (280, -300), comps=[sprite("Btn_Circle", 110, 110, 4), button(CARE, "CareTabUI", "SnackButtonClickCallback")], children=[
            obj("Icon", (0, 4), comps=[sprite("Icn_Snack", 70, 70, 5)]),
            obj("Remain", (34, -38), active=False, children=[
                obj("Back", comps=[sprite("Btn_Pink", 64, 42, 6, sliced=True)]),
                obj("Count", comps=[label("0", 24, 7, 60, 32, color=WHITE, font=TITLE_FONT)])]),
            obj("Buy", (34, -38), children=[obj("Plus", comps=[sprite("Icn_Plus", 40, 40, 6)])])]),
        drawer()])


def plain_page(name, x, title):
    return obj(name, (x, 0), comps=[{"type": "UIWidget", "fields": {"width": PAGE_WIDTH, "height": CLIP_TOP - CLIP_BOTTOM}}], children=[
        obj("Back", comps=[sprite("Panel_Window", 700, CLIP_TOP - CLIP_BOTTOM - 20, 1, sliced=True, color=CREAM, raycast=True),
                           {"type": "UIDragScrollView", "fields": {"scrollView": ref("TabPanel", "UIScrollView")}}]),
        page_title(title)])


# ---- a market list's cell ------------------------------------------------------------------------------
def market_cell():
    w, h = 330, 156
    return list_cell("MarketCatCell", w, h, {
                "_imageUT": ref("Thumb", "UITexture"),
                "_normalUS": ref("Normal", "UISprite"),
                "_selectedUS": ref("Selected", "UISprite"),
                "_userNameUL": ref("Owner", "UILabel"),
                "_serialNumberUL": ref("Serial", "UILabel"),
                "_genUL": ref("Gen/Value", "UILabel"),
                "_crossBreedSpeedUL": ref("Speed", "UILabel"),
                "_priceUL": ref("Price/Value", "UILabel"),
                "_crossBreedWaitingTimer": ref("Wait", "UITimer"),
                "_crossBreedRemainTime": ref("Remain", "UITimer"),
                "_blockUS": "Block",
                "_classUS": ref("Class", "UISprite")}, [
            obj("Normal", comps=[sprite("Panel_Card", w, h, 1, sliced=True)]),
            obj("Selected", comps=[sprite("Panel_CardSelected", w, h, 1, sliced=True)]),
            obj("Thumb", (-118, 0), comps=[{"type": "UITexture", "fields": {"width": 76, "height": 135, "depth": 3}}]),
            obj("Class", (-146, 52), comps=[sprite("Icn_Class_A", 38, 38, 6)]),
            obj("Serial", (-66, 48), comps=[label("CAT#0", 22, 5, 160, 28, font=TITLE_FONT, align=1, pivot=3)]),
            obj("Gen", (128, 48), comps=[sprite("Panel_SelectBox", 56, 32, 4, sliced=True)], children=[
                obj("Value", comps=[label("1", 18, 5, 52, 26, font=TITLE_FONT)])]),
            obj("Owner", (-66, 18), comps=[label("", 19, 5, 170, 26, align=1, pivot=3, color=[0.55, 0.4, 0.35, 1])]),
            obj("Copy", (134, 14), comps=[sprite("Icn_Copy", 30, 30, 5, raycast=True), button(".", "MarketCatCell", "CopyClickCallback")]),
            obj("Price", (-66, -14), children=[
                obj("Icon", (14, 0), comps=[sprite("Icn_Gem", 30, 30, 5)]),
                obj("Value", (34, 0), comps=[label("0", 22, 5, 160, 28, font=TITLE_FONT, align=1, pivot=3)])]),
            obj("Speed", (-66, -46), comps=[label("", 17, 5, 90, 24, align=1, pivot=3, color=[0.55, 0.4, 0.35, 1])]),
            obj("Wait", (110, -14), active=False, comps=[label("00:00:00", 16, 5, 100, 22, color=[0.55, 0.4, 0.35, 1]),
                                                          {"type": "UITimer", "fields": {"_label": ref("Wait", "UILabel")}}]),
            obj("Remain", (100, -46), comps=[label("00:00:00", 18, 5, 110, 24, color=[0.85, 0.42, 0.3, 1]),
                                             {"type": "UITimer", "fields": {"_label": ref("Remain", "UILabel")}}], children=[
                obj("Icon", (-66, 0), comps=[sprite("Icn_Timer", 22, 22, 5)])]),
            obj("Block", active=False, comps=[sprite("Mask_Expired", w, h, 9, sliced=True, raycast=True),
                                              button(".", "MarketCatCell", "MaskClickCallback")], children=[
                obj("Text", comps=[label("기간 만료 · 눌러서 회수", 22, 10, 300, 36, color=WHITE, font=TITLE_FONT, outline=BROWN)])]),
        ])


def market_section(page, name, component, title, top, list_h, ascending):
    """One market list on a page: its title, sort box, order toggle, search field and list."""
    path = "TabPanel/Pages/%s/%s" % (page, name)
    sorts = [(1, "가격순"), (2, "획득순"), (3, "세대순"), (4, "등급순"), (5, "교배 속도순"), (6, "남은 시간순")]
    return obj(name, (0, top), comps=[{"type": component, "fields": {
        "_selectBoxUL": ref(path + "/Tools/Sort/SortBox/Text", "UILabel"),
        "_selectBoxUpArrowUS": ref(path + "/Tools/Sort/SortBox/Up", "UISprite"),
        "_selectBoxDownArrowUS": ref(path + "/Tools/Sort/SortBox/Down", "UISprite"),
        "_dropdownGroup": ref(path + "/Tools/Sort/SortBox/DropDown", "UIDropDownGroup"),
        "_listDelegate": ref(path + "/List", "MarketCatListDelegate")}}], children=[
        obj("Title", (-334, 0), comps=[label(title, 26, 5, 260, 36, font=TITLE_FONT, align=1, pivot=3)]),
        obj("Tools", children=[
            obj("Sort", (96, 0), children=sort_box(path + "/Tools/Sort", path, sorts, component)),
            obj("Order", (276, 0), comps=[sprite("Toggle_Off", 96, 48, 30, raycast=True),
                                          {"type": "UIToggle", "fields": {"value": ascending, "activeSprite": ref(path + "/Tools/Order/On", "UISprite"),
                                                                          "onChange": [{"target": path, "component": component, "method": "OnToggleValueChanged"}]}}],
                children=[obj("On", comps=[sprite("Toggle_On", 96, 48, 31)])])]),
        obj("Search", (0, -56), comps=[sprite("Panel_Input", 660, 48, 5, sliced=True, raycast=True),
                                       {"type": "UIInput", "fields": {"label": ref(path + "/Search/Text", "UILabel"), "defaultText": "집사 이름으로 찾기",
                                                                      "characterLimit": 10,
                                                                      "onSubmit": [{"target": path, "component": component, "method": "OnSearchTextSubmit"}]}}],
            children=[obj("Icon", (-300, 0), comps=[sprite("Icn_Search", 32, 32, 6)]),
                      obj("Text", (-270, 0), comps=[label("집사 이름으로 찾기", 21, 6, 560, 30, align=1, pivot=3, color=[0.6, 0.5, 0.45, 1])])]),
        obj("List", (0, -90 - list_h / 2), comps=[
            {"type": "UIPanel", "fields": {"depth": 14, "clipping": 1, "baseClipRegion": [0, 0, 690, list_h], "clipSoftness": [0, 10]}},
            {"type": "UIScrollView", "fields": {"movement": 1, "dragEffect": 2, "restrictWithinPanel": True, "disableDragIfFits": True}},
            {"type": "MarketCatListDelegate"}], children=[
            obj("Grid", (-172, list_h / 2 - 84), comps=[{"type": "UIReuseGrid", "fields": {
                "cellTemplate": "Prefabs/Interface/Cell/MarketCatCell", "cellWidth": 344, "cellHeight": 166, "columnCount": 2, "extraLines": 1}}])]),
    ])


def market_page(name, x, title, user_component, my_component, my_ascending, official=False):
    page = plain_page(name, x, title)
    if official:
        page["children"] += [
            official_boxes(name),
            market_section(name, "Users", user_component, "다른 집사들", 290, 250, True),
            market_section(name, "Mine", my_component, "나의 등록", -100, 320, my_ascending)]
    else:
        page["children"] += [
            market_section(name, "Users", user_component, "다른 집사들", 400, 340, True),
            market_section(name, "Mine", my_component, "나의 등록", -70, 350, my_ascending)]
    return page


def official_boxes(page):
    """The pet shop's own box and the free box, above its market lists."""
    path = "TabPanel/Pages/%s/Official" % page
    return obj("Official", (0, 372), comps=[{"type": "PetShopOfficialTab", "fields": {
        "_boxNameUL": ref(path + "/Box/Name", "UILabel"),
        "_boxPriceUL": ref(path + "/Box/Price/Value", "UILabel"),
        "_remainBoxWidget": path + "/Free/Remain",
        "_readyBoxWidget": path + "/Free/Ready",
        "_remainBoxTimer": ref(path + "/Free/Remain/Timer", "UITimer")}}], children=[
        obj("Box", (-110, 0), comps=[sprite("Panel_Card", 440, 118, 3, sliced=True)], children=[
            obj("Icon", (-170, 0), comps=[sprite("Icn_Box", 84, 84, 4)]),
            obj("Name", (-116, 26), comps=[label("", 24, 5, 320, 30, font=TITLE_FONT, align=1, pivot=3)]),
            obj("Price", (-116, -16), children=[
                obj("Icon", (14, 0), comps=[sprite("Icn_Gem", 30, 30, 5)]),
                obj("Value", (34, 0), comps=[label("0", 22, 5, 120, 28, font=TITLE_FONT, align=1, pivot=3)])]),
            obj("Info", (10, -22), comps=[sprite("Btn_Circle", 44, 44, 4, raycast=True), button(path, "PetShopOfficialTab", "InfoClickCallback")],
                children=[obj("Icon", comps=[sprite("Icn_Search", 26, 26, 5)])]),
            obj("Gift", (58, -22), comps=[sprite("Btn_Circle", 44, 44, 4, raycast=True), button(path, "PetShopOfficialTab", "GiftClickCallback")],
                children=[obj("Icon", comps=[sprite("Icn_GiftBox", 28, 28, 5)])]),
            obj("Buy", (150, -22), comps=[sprite("Btn_Orange", 120, 56, 4, sliced=True, raycast=True), button(path, "PetShopOfficialTab", "BuyClickCallback")],
                children=[obj("Text", comps=[label("구매", 24, 5, 110, 32, color=WHITE, font=TITLE_FONT, outline=[0.7, 0.35, 0.15, 1])])])]),
        obj("Free", (228, 0), comps=[sprite("Panel_Card", 220, 118, 3, sliced=True)], children=[
            obj("Title", (0, 32), comps=[label("무료 상자", 22, 5, 200, 30, font=TITLE_FONT)]),
            obj("Terms", (88, 38), comps=[sprite("Btn_Circle", 32, 32, 4, raycast=True), button(path, "PetShopOfficialTab", "ServiceClickCallback")],
                children=[obj("Text", comps=[label("?", 20, 5, 30, 30, font=TITLE_FONT)])]),
            obj("Remain", (0, -18), active=False, children=[
                obj("Icon", (-66, 0), comps=[sprite("Icn_Timer", 30, 30, 5)]),
                obj("Timer", (14, 0), comps=[label("00:00:00", 24, 5, 130, 32, color=[0.85, 0.42, 0.3, 1]),
                                             {"type": "UITimer", "fields": {"_label": ref(path + "/Free/Remain/Timer", "UILabel")}}])]),
            obj("Ready", (0, -18), active=False, comps=[sprite("Btn_Green", 170, 56, 4, sliced=True, raycast=True),
                                                        button(path, "PetShopOfficialTab", "FreeBoxClickCallback")],
                children=[obj("Text", comps=[label("열기!", 24, 5, 150, 32, color=WHITE, font=TITLE_FONT, outline=[0.2, 0.5, 0.35, 1])])])])])


# ---- the mailbox -------------------------------------------------------------------------------------
def mail_cell(name, received):
    w, h = 660, 120
    fields = {"_imageUT": ref("Thumb", "UITexture"), "_normalUS": ref("Normal", "UISprite"),
              "_selectedUS": ref("Selected", "UISprite"), "_userNameUL": ref("Name", "UILabel"),
              "_dateUL": ref("Date", "UILabel"), "_boxImage": "Box"}
    children = [
        obj("Normal", comps=[sprite("Panel_Card", w, h, 1, sliced=True)]),
        obj("Selected", comps=[sprite("Panel_CardSelected", w, h, 1, sliced=True)]),
        obj("Thumb", (-282, 0), comps=[{"type": "UITexture", "fields": {"width": 60, "height": 106, "depth": 3}}]),
        obj("Box", (-282, 0), comps=[sprite("Icn_GiftBox", 80, 80, 4)]),
        obj("Name", (-230, 26), comps=[label("", 24, 5, 240, 30, font=TITLE_FONT, align=1, pivot=3)]),
        obj("Copy", (30, 26), comps=[sprite("Icn_Copy", 30, 30, 5, raycast=True), button(".", "MailCell", "CopyClickCallback")]),
        obj("Date", (-230, -8), comps=[label("", 18, 5, 260, 24, align=1, pivot=3, color=[0.55, 0.4, 0.35, 1])]),
        obj("Detail", (140, 0), comps=[sprite("Btn_Circle", 64, 64, 4, raycast=True), button(".", "MailCell", "DetailClickCallback")],
            children=[obj("Icon", comps=[sprite("Icn_Search", 36, 36, 5)])]),
    ]
    if received:
        fields.update({"_stateUL": ref("State", "UILabel"), "_remainTimer": ref("Remain", "UITimer")})
        children += [
            obj("State", (-230, -38), comps=[label("", 18, 5, 200, 24, align=1, pivot=3, color=[0.85, 0.42, 0.3, 1])]),
            obj("Remain", (20, -38), comps=[label("00:00:00", 18, 5, 120, 24, color=[0.85, 0.42, 0.3, 1]),
                                            {"type": "UITimer", "fields": {"_label": ref("Remain", "UILabel")}}]),
            obj("Receive", (250, 0), comps=[sprite("Btn_Green", 120, 64, 4, sliced=True, raycast=True),
                                            button(".", "MailCell", "ReceiveClickCallback")],
                children=[obj("Text", comps=[label("받기", 24, 5, 110, 34, color=WHITE, font=TITLE_FONT, outline=[0.2, 0.5, 0.35, 1])])])]
    else:
        children += [
            obj("Delete", (250, 0), comps=[sprite("Btn_Pink", 120, 64, 4, sliced=True, raycast=True),
                                           button(".", "MailCell", "DeleteClickCallback")],
                children=[obj("Text", comps=[label("삭제", 24, 5, 110, 34, color=WHITE, font=TITLE_FONT, outline=[0.6, 0.25, 0.3, 1])])])]
    return list_cell(name, w, h, fields, children, component="MailCell")


def mail_section(name, component, title, top, list_h, cell):
    return obj(name, (0, top), comps=[{"type": component}], children=[
        obj("Title", (-334, 0), comps=[label(title, 26, 5, 260, 36, font=TITLE_FONT, align=1, pivot=3)]),
        obj("List", (0, -30 - list_h / 2), comps=[
            {"type": "UIPanel", "fields": {"depth": 14, "clipping": 1, "baseClipRegion": [0, 0, 690, list_h], "clipSoftness": [0, 10]}},
            {"type": "UIScrollView", "fields": {"movement": 1, "dragEffect": 2, "restrictWithinPanel": True, "disableDragIfFits": True}},
            {"type": "MailListDelegate"}], children=[
            obj("Grid", (0, list_h / 2 - 64), comps=[{"type": "UIReuseGrid", "fields": {
                "cellTemplate": "Prefabs/Interface/Cell/" + cell, "cellWidth": 660, "cellHeight": 130, "columnCount": 1, "extraLines": 1}}])])])


def mail_page(x):
    page = plain_page("MailPage", x, "우편함")
    page["children"] += [mail_section("Received", "MailReceiveTab", "받은 우편", 400, 520, "MailReceiveCell"),
                         mail_section("Sent", "MailSendTab", "보낸 우편", -160, 300, "MailSendCell")]
    return page


def main_tabs():
    clip_h = CLIP_TOP - CLIP_BOTTOM
    clip_y = (CLIP_TOP + CLIP_BOTTOM) / 2
    pages = obj("Pages", comps=[
        {"type": "UIGrid", "fields": {"arrangement": 0, "cellWidth": PAGE_WIDTH, "cellHeight": clip_h}},
        {"type": "UICenterOnChild", "fields": {"springStrength": 8, "nextPageThreshold": 80}}], children=[
        market_page("PetShopPage", 0, "펫샵", "PetShopUserTab", "PetShopMyTab", False, official=True),
        care_page(),
        market_page("CrossBreedPage", PAGE_WIDTH * 2, "교배소", "CrossBreedUserTab", "CrossBreedMyTab", True),
        mail_page(PAGE_WIDTH * 3)])
    strip = obj("TabPanel", (-PAGE_WIDTH, 0), comps=[
        {"type": "UIPanel", "fields": {"depth": 5, "clipping": 1, "baseClipRegion": [0, clip_y, PAGE_WIDTH, clip_h],
                                       "clipOffset": [PAGE_WIDTH, 0]}},
        {"type": "UIScrollView", "fields": {"movement": 0, "dragEffect": 2, "restrictWithinPanel": True, "momentumAmount": 35}},
        {"type": "TabMover", "fields": {"_uIGrid": ref("TabPanel/Pages", "UIGrid"), "_speed": 8}}], children=[pages])
    return {
        "name": "MainTabControlUI",
        "components": [{"type": "MainTabControlUI", "fields": {
            "_uICenterOnChild": ref("TabPanel/Pages", "UICenterOnChild"),
            "_tabMover": ref("TabPanel", "TabMover"),
            "_userNameUL": ref("Header/UserName", "UILabel"),
            "_goldUL": ref("Header/GemBox/Count", "UILabel"),
            "_tabGroupTrans": "TabBar/Tabs"}}],
        "children": [strip, header(), tab_bar()],
    }


def write(path, data):
    full = os.path.join(ROOT, path + ".prefab.json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(full))


def strip_none(value):
    if isinstance(value, dict):
        return {k: strip_none(v) for k, v in value.items() if not (k == "component" and v is None)}
    if isinstance(value, list):
        return [strip_none(v) for v in value]
    return value


if __name__ == "__main__":
    write("Prefabs/Interface/Cell/CareCatCell", strip_none(care_cell()))
    write("Prefabs/Interface/Cell/MarketCatCell", strip_none(market_cell()))
    write("Prefabs/Interface/Cell/CrossBreedingCatCell", strip_none(crossbreeding_cell()))
    write("Prefabs/Interface/Cell/MailReceiveCell", strip_none(mail_cell("MailReceiveCell", True)))
    write("Prefabs/Interface/Cell/MailSendCell", strip_none(mail_cell("MailSendCell", False)))
    write("Prefabs/Interface/Main/MainTabControlUI", strip_none(main_tabs()))
    sys.exit(0)
