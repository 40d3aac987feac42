// The main menu's layout: built once in code on the shared theme, and the class models on its stage.
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "net/EnumNames.h"
#include "ui/OffgameClass.h"
#include "ui/ScreenManager.h"
#include "ui/ScreenParts.h"
#include "ui/UIMain.h"
#include "ui/UISpinner.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;
using namespace screenparts;

namespace {

// The order carries meaning: a button's position here is the number passed to OnKeybindsClick and
// the value KeybindsType is compared with. Entries must follow the enum's order, and the paths
// start at the menu's root.
constexpr const char* KEYBIND_BUTTONS[] = {"Keybinds/Default", "Keybinds/Moba", "Keybinds/Numbers"};
// Captions for the same positions as KEYBIND_BUTTONS. They are only displayed, so they may differ
// from the object names.
constexpr const char* KEYBIND_LABELS[] = {"Default", "MOBA", "1 - 6"};

// A balance: its icon (with the icon's bump), the number (with its own bump) and the info button.
struct Balance {
    // These pointers only borrow from objects in the menu's tree. Build copies them into handles
    // or attaches a listener, then lets the struct go.
    ui::Text* Text;
    ui::Animation* IconAnim;
    ui::Button* Info;
};

// The boxes hang from the top right corner, so a more negative fX moves one further left. Gems at
// -170 and gold at -530 lie 360 apart, which leaves 30 between boxes 330 wide.
Balance MakeBalance(engine::GameObject& kParent, std::string strName, float fX, std::string strSprite,
                    engine::Color kColor) {
    ui::Image* box = ui::MakePanel(kParent, std::move(strName));
    Place(box->gameObject(), {1.0f, 1.0f}, {fX, -30}, {330, 96});
    // Half of the box's height of 96, which rounds the ends into full half circles.
    box->cornerRadius = 48;
    engine::GameObject& root = box->gameObject();
    ui::Image& icon = Icon(root, "Icon", std::move(strSprite), {0.0f, 0.5f}, {12, 0}, {72, 72}, kColor);
    ui::Text& text = Label(root, "Text", "0", {0.0f, 0.5f}, {96, 0}, {136, 64}, 40, ui::TextAnchor::MiddleLeft);
    text.SetBold(true);
    // The number's animation is not returned, because UpdateSoftCurrency and UpdateHardCurrency
    // look it up on the text object.
    Bump(text.gameObject());
    ui::Button& info = IconButton(root, "Info", "ui/info", {1.0f, 0.5f}, {0, 0}, 96);
    return {&text, &Bump(icon.gameObject()), &info};
}

// A full-screen wait with the spinning wheel and the way out.
engine::GameObject& MakeOverlay(engine::GameObject& kParent, std::string strName, std::string strText,
                                std::string strButton) {
    // Build finds the button again by the path "Panel/LeaveButton" and uses the result without a
    // check, so these two names must stay as they are.
    engine::GameObject& root = ui::MakeRect(kParent, std::move(strName))->gameObject();
    Dimmer(root, "Dimmer");
    ui::Image* panel = ui::MakePanel(root, "Panel");
    Place(panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 400});
    ui::Text& text = UISpinner::Make(panel->gameObject(), "Wait", std::move(strText));
    Place(*panel->gameObject().Find("Wait"), {0.5f, 1.0f}, {0, -60}, {760, 96});
    text.SetFontSize(40);
    Button(panel->gameObject(), "LeaveButton", std::move(strButton), {0.5f, 0.0f}, {0, 48}, {360, 96},
           ui::ButtonStyle::Secondary);
    // The clip sits on the overlay's root, the object that ShowFindingMatch switches off and on,
    // so activating the overlay is what replays the pop-in.
    root.AddComponent<ui::Animation>()->AddClip(ui::PopInClip());
    // An overlay starts hidden, and its active switch doubles as the record that a wait is
    // running: IsFindingMatchActive and OnBackButton read nothing else.
    root.SetActive(false);
    return root;
}

}  // namespace

void UIMain::OnEnable() {
    // The component is added before its widgets are made, so it may be enabled while the handles
    // are still empty. The nickname's handle serves as the sign that there is something to fill.
    if (NicknameText) OnShow();
}

void UIMain::RefreshKeybindButtons() {
    const ui::Theme& theme = ui::Theme::Default();
    for (size_t i = 0; i < std::size(KEYBIND_BUTTONS); ++i) {
        engine::GameObject* button = gameObject().Find(KEYBIND_BUTTONS[i]);
        // A missing button, face or caption is passed over, so the others still get their colours.
        if (!button) continue;
        // Exactly the button whose position equals the enum's value gets the primary colours. With
        // a value of 1 the second button is highlighted and the first and third return to the
        // secondary colours.
        const bool bChosen = static_cast<size_t>(KeybindsType) == i;
        if (auto* face = button->GetComponent<ui::Image>())
            face->color = bChosen ? theme.primaryButton : theme.secondaryButton;
        if (engine::GameObject* label = button->Find("Text"))
            if (auto* text = label->GetComponent<ui::Text>())
                text->color = bChosen ? theme.primaryButtonText : theme.secondaryButtonText;
    }
}

void UIMain::BuildStage() {
    engine::Scene& scene = gameObject().scene();
    engine::GameObject* stage = scene.Find(CHARS_SELECTION);
    // Without a stage in the scene both stage handles stay empty. SetStageShown and ShowStageModel
    // then do nothing, and the menu works without models.
    if (!stage) return;
    CharsSelection = stage;
    engine::GameObject* rotator = stage->FindChild(CHARS_ROTATOR);
    // A turntable the scene already has is reused, and the component below is added only if it
    // lacks one, so nothing is doubled.
    if (!rotator) rotator = scene.CreateGameObject(CHARS_ROTATOR, stage);
    if (!rotator->GetComponent<CharsTurntable>()) rotator->AddComponent<CharsTurntable>();
    CharsRotator = rotator;
    for (HeroClasses eClass : HERO_CLASSES) {
        const std::string name = std::string(EnumName(eClass)) + OFFGAME_SUFFIX;
        // A model already standing under this name is kept as it is, which also keeps a second
        // build on the same scene from adding duplicates.
        if (rotator->FindChild(name)) continue;
        engine::GameObject* holder = scene.CreateGameObject(name, rotator);
        const ClassData& data = m_kContext.Data.GetClassData(eClass);
        auto* model = holder->AddComponent<OffgameClass>(&m_kContext.Data);
        model->Class = eClass;
        // Without a template the holder remains, empty but correctly named. ShowStageModel can
        // still select it, and the loop goes on to the next class.
        if (!scene.HasTemplate(data.ClassModel)) continue;
        if (engine::GameObject* body = scene.Instantiate(data.ClassModel, holder)) {
            // The body is placed at its holder's origin, whatever position the template carried,
            // so that all classes stand on the same spot.
            body->transform().localPosition = engine::Vector3::zero();
            model->BodyMesh = body->GetComponentInChildren<engine::MeshRenderer>(true);
        }
        // The model was switched on before its body was known.
        model->OnEnable();
    }
}

// The order of the steps matters. The component comes first because the listeners capture it, the
// widgets follow, then the stage, which registration needs, and last the key layout, which colours
// finished buttons. The listeners hold a plain pointer to the menu, whose object is the root above
// all the buttons.
UIMain& UIMain::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    const ui::Theme& theme = ui::Theme::Default();
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UIMain")->gameObject();
    auto* menu = root.AddComponent<UIMain>(kContext);

    // The player: portrait, nickname and name change, level with its experience, trophies.
    ui::Image* player = ui::MakePanel(root, "PlayerInfo");
    Place(player->gameObject(), {0.0f, 1.0f}, {30, -30}, {760, 250});
    engine::GameObject& info = player->gameObject();
    ui::Image& portrait = Icon(info, "HeroPortrait", "ui/person", {0.0f, 1.0f}, {20, -20}, {150, 150});
    portrait.color = theme.body;
    ui::Text& nickname =
        Label(info, "NicknameText", "", {0.0f, 1.0f}, {190, -24}, {440, 64}, 42, ui::TextAnchor::MiddleLeft);
    nickname.SetBold(true);
    // From this assignment on, OnEnable and OnShow treat the menu as built.
    menu->NicknameText = &nickname;
    IconButton(info, "PlayerInfoButton", "ui/person", {1.0f, 1.0f}, {-20, -16}, 96).onClick.AddListener([menu] {
        menu->OnPlayerInfoClick();
    });
    ui::Image& levelDisc = Icon(info, "Level", "disc", {0.0f, 1.0f}, {190, -100}, {80, 80}, theme.experience);
    ui::Text& level = Label(levelDisc.gameObject(), "LevelText", "1", {0.5f, 0.5f}, {0, 0}, {70, 60}, 36);
    level.SetBold(true);
    menu->LevelText = &level;
    ui::Image& xpIcon = Icon(info, "ExpIcon", "currency/xp", {0.0f, 1.0f}, {280, -108}, {64, 64}, theme.experience);
    menu->ExpCurrencyIconAnim = &Bump(xpIcon.gameObject());
    ui::Image& glow = Icon(xpIcon.gameObject(), "Glow", "particle", {0.5f, 0.5f}, {0, 0}, {120, 120}, theme.experience);
    // The glow rests invisible. OnShow reads this alpha to tell whether a flash was cut short, so
    // the group must stay on the same object as the animation.
    glow.gameObject().AddComponent<ui::CanvasGroup>()->alpha = 0;
    ui::AnimationClip flash{.name = "Glow", .length = 0.6f};
    // The flash rises to full within 0.15 seconds and fades until 0.6, the clip's length. It has
    // to end at 0, or OnShow would take a finished flash for an interrupted one.
    flash.tracks.push_back({ui::AnimatedProperty::GroupAlpha, {{0, 0}, {0.15f, 1}, {0.6f, 0}}});
    auto* glowAnim = glow.gameObject().AddComponent<ui::Animation>();
    glowAnim->AddClip(flash);
    // Otherwise the glow could flash whenever the menu appears; it should play only when Replay
    // asks for it.
    glowAnim->playAutomatically = false;
    menu->ExpCurrencyGlowAnim = glowAnim;
    ui::Image& barBack = Icon(info, "ExpBar", "", {0.0f, 1.0f}, {354, -116}, {270, 48}, theme.inputBackground);
    barBack.cornerRadius = 12;
    // The fill has the full size of its background, 270 by 48, and is anchored at the left edge,
    // where the bar begins.
    ui::Image& fill = Icon(barBack.gameObject(), "Fill", "", {0.0f, 0.5f}, {0, 0}, {270, 48}, theme.experience);
    fill.cornerRadius = 12;
    auto* bar = barBack.gameObject().AddComponent<UIBar>();
    bar->Bar = &fill.gameObject();
    menu->ExpBar = bar;
    menu->ExpText = &Label(barBack.gameObject(), "ExpText", "0/0", {0.5f, 0.5f}, {0, 0}, {250, 40}, 26);
    IconButton(info, "LevelInfoButton", "ui/info", {1.0f, 1.0f}, {-20, -108}, 96).onClick.AddListener([menu] {
        // The click only raises a flag, and the balloons act on it in their own update. The handle
        // is read at the time of the click because it is handed over after this listener is made.
        if (UIInfoBaloons* balloons = menu->InfoBaloons.Get()) balloons->showInfoPlayer = true;
    });
    Icon(info, "TrophyIcon", "ui/star", {0.0f, 1.0f}, {190, -190}, {48, 48}, theme.gold);
    ui::Text& trophies =
        Label(info, "TrophiesText", "0", {0.0f, 1.0f}, {250, -188}, {300, 52}, 36, ui::TextAnchor::MiddleLeft);
    trophies.color = theme.gold;
    menu->TrophiesText = &trophies;

    // Balances and options along the top right.
    IconButton(root, "OptionsButton", "ui/gear", {1.0f, 1.0f}, {-30, -30}, 110).onClick.AddListener([menu] {
        menu->OnOptionsClick();
    });
    const Balance gems = MakeBalance(root, "Gems", -170, "currency/gems", theme.gems);
    menu->HardCurrencyText = gems.Text;
    menu->HardCurrencyIconAnim = gems.IconAnim;
    // As with the level's button, the balloons are looked up on each click, and nothing happens
    // while the handle is empty.
    gems.Info->onClick.AddListener([menu] {
        if (UIInfoBaloons* balloons = menu->InfoBaloons.Get()) balloons->showInfoGems = true;
    });
    const Balance gold = MakeBalance(root, "Gold", -530, "currency/gold", theme.gold);
    menu->SoftCurrencyText = gold.Text;
    menu->SoftCurrencyIconAnim = gold.IconAnim;
    gold.Info->onClick.AddListener([menu] {
        if (UIInfoBaloons* balloons = menu->InfoBaloons.Get()) balloons->showInfoGold = true;
    });

    // The class: its power and stats on the left, its name and the arrows around the hero in the middle.
    ui::Image* selection = ui::MakePanel(root, "GameSelection");
    Place(selection->gameObject(), {0.0f, 0.5f}, {30, -60}, {560, 500});
    engine::GameObject& panel = selection->gameObject();
    menu->GameSelection = &panel;
    menu->HeroPowerIcon = &Icon(panel, "HeroPowerIcon", "", {0.0f, 1.0f}, {24, -24}, {96, 96});
    ui::Text& powerTitle =
        Label(panel, "HeroPowerTitleText", "", {0.0f, 1.0f}, {136, -40}, {400, 64}, 38, ui::TextAnchor::MiddleLeft);
    powerTitle.SetBold(true);
    menu->HeroPowerTitleText = &powerTitle;
    ui::Text* powerDesc = ui::MakeText(panel, "HeroPowerDescText", "");
    // A width of 512 leaves 24 on each side of the 560 wide panel, in line with the icon above.
    Place(powerDesc->gameObject(), {0.5f, 1.0f}, {0, -140}, {512, 180});
    powerDesc->SetFontSize(30);
    menu->HeroPowerDescText = powerDesc;
    Icon(panel, "HpIcon", "fx/heart", {0.0f, 0.0f}, {24, 100}, {56, 56}, engine::Color::FromHex("#ff6a6a"));
    Label(panel, "HpLabel", "Health", {0.0f, 0.0f}, {92, 100}, {200, 56}, 30, ui::TextAnchor::MiddleLeft);
    ui::Text& hp =
        Label(panel, "ClassHpText", "0", {1.0f, 0.0f}, {-24, 100}, {200, 56}, 34, ui::TextAnchor::MiddleRight);
    hp.SetBold(true);
    menu->ClassHpText = &hp;
    Icon(panel, "PowerIcon", "fx/spark", {0.0f, 0.0f}, {24, 30}, {56, 56}, engine::Color::FromHex("#ffd23f"));
    Label(panel, "PowerLabel", "Power", {0.0f, 0.0f}, {92, 30}, {200, 56}, 30, ui::TextAnchor::MiddleLeft);
    ui::Text& power =
        Label(panel, "ClassPowerText", "0", {1.0f, 0.0f}, {-24, 30}, {200, 56}, 34, ui::TextAnchor::MiddleRight);
    power.SetBold(true);
    menu->ClassPowerText = &power;
    engine::GameObject& locked = ui::MakeRect(root, "LockedChar")->gameObject();
    locked.SetActive(false);
    menu->LockedChar = &locked;

    engine::GameObject& classRow = ui::MakeRect(root, "SelectedClass")->gameObject();
    Place(classRow, {0.5f, 0.0f}, {0, 210}, {520, 96});
    menu->SelectedClassIcon = &Icon(classRow, "SelectedClassIcon", "", {0.0f, 0.5f}, {0, 0}, {96, 96});
    ui::Text& className = Label(classRow, "SelectedClassText", "", {0.0f, 0.5f}, {112, 0}, {400, 80},
                                theme.titleFontSize, ui::TextAnchor::MiddleLeft);
    className.SetBold(true);
    className.color = theme.title;
    menu->SelectedClassText = &className;
    // The arrows stand 330 to either side of the centre, around the hero. Stepping past either end
    // is fine, since OnArrowClick wraps the index.
    IconButton(root, "LeftArrow", "ui/back", {0.5f, 0.5f}, {-330, 0}, 120).onClick.AddListener([menu] {
        menu->OnArrowClick(-1);
    });
    ui::Button& right = IconButton(root, "RightArrow", "ui/back", {0.5f, 0.5f}, {330, 0}, 120);
    // Both arrows use the same sprite, so the right one is turned half a circle. Only the icon
    // turns; the button keeps its own orientation.
    right.gameObject().Find("Icon")->transform().localRotation = engine::Quaternion::Euler({0, 0, 180});
    right.onClick.AddListener([menu] { menu->OnArrowClick(1); });

    // The way into a match, the talents to come, and the desktop key layout.
    ui::Button& play = Button(root, "PlayButton", "Play", {1.0f, 0.0f}, {-40, 40}, {460, 150});
    if (auto* label = play.gameObject().Find("Text")->GetComponent<ui::Text>()) {
        label->SetFontSize(64);
        label->SetBold(true);
    }
    play.onClick.AddListener([menu] { menu->OnPlayClick(); });
    Button(root, "TalentsButton", "Talents", {1.0f, 0.0f}, {-530, 40}, {300, 110}, ui::ButtonStyle::Secondary)
        .onClick.AddListener([menu] { menu->OnTalentsClick(); });
    ui::Image* keys = ui::MakePanel(root, "Keybinds");
    Place(keys->gameObject(), {0.0f, 0.0f}, {30, 30}, {720, 190});
    Label(keys->gameObject(), "Title", "Keys in a match", {0.5f, 1.0f}, {0, -14}, {660, 50}, 30).color = theme.title;
    // Buttons 216 wide at steps of 228 start at 24, 252 and 480, with gaps of 12 between them.
    // Three of them and two gaps take 672 of the panel's 720, leaving 24 at each side.
    for (int i = 0; i < 3; ++i) {
        // The prefix is cut off because the button is created inside the "Keybinds" panel:
        // "Keybinds/Moba" becomes "Moba". Its full path is then the table's entry again, which is
        // how RefreshKeybindButtons finds it. The listener below copies the index, since the
        // loop's variable is gone by the time of a click.
        const std::string name = std::string(KEYBIND_BUTTONS[i]).substr(std::string("Keybinds/").size());
        Button(keys->gameObject(), name, KEYBIND_LABELS[i], {0.0f, 0.0f}, {24.0f + static_cast<float>(i) * 228, 24},
               {216, 96}, ui::ButtonStyle::Secondary)
            .onClick.AddListener([menu, i] { menu->OnKeybindsClick(i); });
    }

    // Over everything of the menu: the waits for a match and the quit dialog.
    engine::GameObject& finding = MakeOverlay(root, "FindingMatch", "Finding a match...", "Leave");
    // Leaving goes through the match, and this listener does not hide the overlay itself;
    // HideFindingMatch does that.
    finding.Find("Panel/LeaveButton")->GetComponent<ui::Button>()->onClick.AddListener([menu] {
        menu->OnLeaveClick();
    });
    menu->FindingMatch = &finding;
    // Both overlays come from the same helper, so this button is also named "LeaveButton" although
    // it reads "Cancel". Its handler ends only the friend's wait.
    engine::GameObject& friendWait = MakeOverlay(root, "FindingMatchFriend", "Waiting for your friend...", "Cancel");
    friendWait.Find("Panel/LeaveButton")->GetComponent<ui::Button>()->onClick.AddListener([menu] {
        menu->OnCancelFriendMatchClick();
    });
    menu->FindingMatchFriendNicknameText =
        &Label(*friendWait.Find("Panel"), "NicknameText", "", {0.5f, 0.5f}, {0, 10}, {700, 60}, 36);
    // The check mark sits inside the friend overlay, so it can be seen only while that wait is
    // shown. OnShow and HideFindingMatchFriend switch it off to clear it for the next invitation.
    menu->AcceptedInvitation = &Icon(*friendWait.Find("Panel"), "AcceptedInvitation", "ui/check", {1.0f, 1.0f},
                                     {-30, -30}, {72, 72}, theme.gems)
                                    .gameObject();
    menu->QuitMenu = &UIQuit::Build(root);

    menu->RegisterMessage("OnShow", [menu] { menu->OnShow(); });
    menu->RegisterMessage("OnBackButton", [menu] { menu->OnBackButton(); });
    // The paths are relative to the menu's root and repeat the names used above, including those
    // made inside MakeOverlay and the quit dialog. A renamed or moved widget needs its entry
    // changed as well.
    std::vector<std::string> paths = {"PlayerInfo/NicknameText",
                                      "PlayerInfo/PlayerInfoButton",
                                      "PlayerInfo/Level/LevelText",
                                      "PlayerInfo/ExpBar/ExpText",
                                      "PlayerInfo/LevelInfoButton",
                                      "PlayerInfo/TrophiesText",
                                      "OptionsButton",
                                      "Gold/Text",
                                      "Gold/Info",
                                      "Gems/Text",
                                      "Gems/Info",
                                      "GameSelection/HeroPowerTitleText",
                                      "GameSelection/HeroPowerDescText",
                                      "GameSelection/ClassHpText",
                                      "GameSelection/ClassPowerText",
                                      "SelectedClass/SelectedClassText",
                                      "LeftArrow",
                                      "RightArrow",
                                      "PlayButton",
                                      "TalentsButton",
                                      "FindingMatch/Panel/Wait/Text",
                                      "FindingMatch/Panel/LeaveButton",
                                      "QuitMenu/Panel/QuitButton",
                                      "QuitMenu/Panel/CloseButton"};
    // The key buttons are added from their table, so that their names are kept in one place.
    for (const char* button : KEYBIND_BUTTONS) paths.emplace_back(button);
    root.AddComponent<WidgetRefs>()->Paths = std::move(paths);

    // This must come before the registration, which is given the stage found here; a scene without
    // one passes an empty pointer.
    menu->BuildStage();
    kContext.Screens.Register(*menu, false, menu->CharsSelection.Get());
    // Last, because it recolours the key buttons, which it finds by path and would skip if they
    // did not exist yet.
    menu->LoadKeybinds();
    return *menu;
}

}  // namespace vornith
