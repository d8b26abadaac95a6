/*
 * Builds the save notice on a screen of its own and returns the one SaveNotice component that runs
 * it. Two siblings hang under that screen: a small tag and a modal card with a title, a message
 * and two buttons. The component gets pointers to the parts it has to change, and the buttons
 * reach it through operation names bound here. The title and message start empty and nothing is
 * hidden here, so the wording and what shows when are left to the component.
 */
#include "scenes/SaveNoticePanel.h"

#include "engine/core/Scene.h"
#include "engine/ui/Build.h"
#include "game/flow/SaveNotice.h"

namespace gb::scenes {

namespace {
constexpr glm::vec4 kWarning{1.0f, 0.42f, 0.2f, 1.0f};
}  // namespace

game::SaveNotice& addSaveNotice(Scene& scene) {
    using ui::Build;
    using ui::Place;
    namespace anchor = ui::anchor;
    // Above the fight screens and the arena entry's overlay: the player must be able to read it anywhere.
    auto& screen = Build::screen(scene, "SaveNoticeScreen", 60);
    auto& notice = screen.gameObject().addComponent<game::SaveNotice>();

    auto& tag = Build::panel(screen.gameObject(), "UnsavedTag",
                             Place::at(anchor::kTop, {0, -222}, {300, 64}, {0.5f, 1}),
                             {0.35f, 0.08f, 0.04f, 0.85f}, 20.0f);
    // The tag is only a sign, so touches on it go through to the screen beneath.
    tag.blocksTouches = false;
    Build::icon(tag.gameObject(), "Icon", Place::at(anchor::kLeft, {22, 0}, {36, 36}, {0, 0.5f}),
                UiIcon::Cross, kWarning);
    Build::text(tag.gameObject(), "Label", Place::at(anchor::kLeft, {72, 0}, {210, 56}, {0, 0.5f}),
                "Not saved", 34, true, ui::palette::kText);
    notice.unsavedTag = &tag.gameObject();

    auto& card =
        Build::panel(screen.gameObject(), "SaveNoticeCard",
                     Place::at(anchor::kTop, {0, -150}, {1240, 430}, {0.5f, 1}), {0.1f, 0.09f, 0.11f, 0.95f});
    Build::animator(card.gameObject(), "Open");
    // A box over every other: its answer comes first, even over a box that was open.
    Build::element(card.gameObject()).modal = true;
    notice.card = &card.gameObject();
    Build::image(card.gameObject(), "Stripe", Place::at(anchor::kTop, {0, 0}, {1240, 12}, {0.5f, 1}),
                 kWarning, 6.0f);
    notice.title =
        &Build::text(card.gameObject(), "Title", Place::at(anchor::kTop, {0, -40}, {1120, 70}, {0.5f, 1}), "",
                     52, true, {1.0f, 0.72f, 0.45f, 1});
    auto& message = Build::text(card.gameObject(), "Message",
                                Place::at(anchor::kTop, {0, -120}, {1120, 160}, {0.5f, 1}), "", 34);
    // The message box ends 280 below the card's top and the buttons begin at 430 - 136 = 294, so
    // wrapped text has 160 units of height before it nears them.
    message.wrap = true;
    message.lineSpacing = 1.15f;
    notice.message = &message;
    auto& quit = Build::button(card.gameObject(), "SaveNoticeQuit",
                               Place::at(anchor::kBottom, {-330, 36}, {300, 100}, {0.5f, 0}), "Quit",
                               ui::palette::kPanelLight);
    quit.bind(notice, "Quit");
    notice.quitButton = &quit.gameObject();
    auto& ok = Build::button(card.gameObject(), "SaveNoticeContinue",
                             Place::at(anchor::kBottom, {0, 36}, {520, 100}, {0.5f, 0}), "OK",
                             ui::palette::kButtonWarm);
    ok.bind(notice, "Continue");
    notice.continueButton = &ok.gameObject();
    // The caption is a child object of the button; if it is not found, continueLabel keeps the
    // value it had.
    if (GameObject* label = ok.gameObject().findChild("Label"))
        notice.continueLabel = label->getComponent<ui::Text>();
    return notice;
}

}  // namespace gb::scenes
