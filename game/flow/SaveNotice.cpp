/*
 * Polls the progress store each frame, retries failed writes on a timer, and turns the store's
 * state into a card or a corner tag. A recovery notice goes before a write failure, and neither
 * replaces a card that is still open. The run of failures already reported is kept in the engine's
 * shared values, while the retry time belongs to this component.
 */
#include "game/flow/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Element.h"
#include "engine/ui/Text.h"

namespace gb::game {
namespace {
// Shift of the continue button from the middle when the quit button is shown beside it.
constexpr float kSideBySide = 170.0f;
}  // namespace

std::string SaveNotice::failureMessage(const std::string& problem) {
    return "Your progress cannot be saved right now: " + problem +
           ". Coins, crystals, parts and level results you win from now on are kept only while the game "
           "runs. The game keeps trying to save them.";
}

// Both start hidden, and the first retry waits a full interval from here.
void SaveNotice::onFirstUpdate() {
    if (card) card->setActive(false);
    if (unsavedTag) unsavedTag->setActive(false);
    nextRetry_ = time().unscaledTime() + retrySeconds;
}

// Each reference is optional, so a card without some of its parts still opens. The quit offer also
// decides the continue button's wording and place.
void SaveNotice::show(const std::string& heading, const std::string& text, bool offerQuit) {
    if (title) title->text = heading;
    if (message) message->text = text;
    if (continueLabel) continueLabel->text = offerQuit ? "Continue without saving" : "OK";
    if (quitButton) quitButton->setActive(offerQuit);
    // One button sits in the middle; with the offer to quit beside it, the two share the card's width.
    if (auto* place = continueButton ? continueButton->getComponent<ui::Element>() : nullptr)
        place->position.x = offerQuit ? kSideBySide : 0.0f;
    if (card) card->setActive(true);
}

void SaveNotice::onFrame() {
    if (!engine().hasStore()) return;
    ProgressStore& store = engine().store();
    using SaveState = ProgressStore::SaveState;
    // Unscaled: slow motion must not slow the retries down.
    if (store.saveState() == SaveState::Retrying && time().unscaledTime() >= nextRetry_) {
        nextRetry_ = time().unscaledTime() + retrySeconds;
        store.retrySaving();
    }
    // Read again after the retry, so the tag and the card follow the state it left behind.
    const SaveState state = store.saveState();
    const bool cardShown = card && card->activeSelf();
    // The tag stands for the card once it is gone; under the card it would only show through.
    if (unsavedTag)
        unsavedTag->setActive(!cardShown && state != SaveState::Saving && store.unsavedChanges() > 0);
    // The store's notice is not dismissed while a card is open, so it waits here for a later
    // frame.
    if (cardShown) return;
    if (const auto& notice = store.recoveryNotice()) {
        const bool offer = state == SaveState::NotSaving;
        show(offer ? "Progress will not be saved" : "Saved progress", *notice, offer);
        // Dismissed only after show has used the text, because `notice` may refer to the store's
        // own string.
        store.dismissRecoveryNotice();
        return;
    }
    auto& shown = engine().values().get<SaveNoticeShown>();
    // With run 1 already recorded, closing its card keeps it closed through further retries; a
    // change to run 2 opens it again.
    if (state == SaveState::Retrying && store.failureRuns() != shown.failureRuns) {
        shown.failureRuns = store.failureRuns();
        show("Progress is not being saved", failureMessage(store.saveProblem()), false);
    }
}

void SaveNotice::dismiss() {
    // Only hides the card; the next frame decides whether the tag takes its place.
    if (card) card->setActive(false);
}

void SaveNotice::quit() {
    engine().requestQuit();
}

const OperationTable* SaveNotice::operations() const {
    static const OperationTable table =
        OperationTable().add("Continue", &SaveNotice::dismiss).add("Quit", &SaveNotice::quit);
    return &table;
}

void SaveNotice::remapReferences(const CloneMap& map) {
    map.remap(card);
    map.remap(title);
    map.remap(message);
    map.remap(continueButton);
    map.remap(continueLabel);
    map.remap(quitButton);
    map.remap(unsavedTag);
}

}  // namespace gb::game
