/*
 * Fills a BotTuning from a JSON file, starting from the built-in values and replacing them field
 * by field. `load` opens the file and hands its root to one helper per group of sections, and the
 * helpers all write into the same BotTuning. Each numberOr call passes the field's present value
 * as the fallback, so an unusable entry leaves the default standing. Faults gather in the reader
 * and reach the caller at the end, beside a complete set of habits.
 */
#include "app/BotTuning.h"

#include "engine/core/ContentFile.h"

namespace gb::app {
namespace {

void readReach(const ContentReader& root, BotTuning& t) {
    const ContentReader r = root.child("reach");
    // The section is optional: when it is absent the helper leaves before expectObject is asked,
    // and all five defaults stay.
    if (!r.present() || !r.expectObject()) return;
    // A new field needs its name here as well as a numberOr line below, or it counts as misspelt.
    r.onlyFields({"fists", "club", "facingDegrees", "strikeLeadSeconds", "stickInReach"});
    t.fistsReach = r.numberOr("fists", t.fistsReach, 0.5f, 10.0f);
    t.clubReach = r.numberOr("club", t.clubReach, 0.5f, 10.0f);
    t.facingDegrees = r.numberOr("facingDegrees", t.facingDegrees, 1.0f, 180.0f);
    t.strikeLeadSeconds = r.numberOr("strikeLeadSeconds", t.strikeLeadSeconds, 0.0f, 2.0f);
    t.stickInReach = r.numberOr("stickInReach", t.stickInReach, 0.0f, 1.0f);
}

void readApproach(const ContentReader& root, BotTuning& t) {
    const ContentReader a = root.child("approach");
    if (!a.present() || !a.expectObject()) return;
    a.onlyFields({"flankDegrees", "flankFullFrom", "straightWithin", "crowdRadius", "crowdPenalty",
                  "keepTargetMetres", "dodgeSeconds"});
    t.flankDegrees = a.numberOr("flankDegrees", t.flankDegrees, 0.0f, 90.0f);
    t.flankFullFrom = a.numberOr("flankFullFrom", t.flankFullFrom, 0.0f, 40.0f);
    t.straightWithin = a.numberOr("straightWithin", t.straightWithin, 0.0f, 20.0f);
    t.crowdRadius = a.numberOr("crowdRadius", t.crowdRadius, 0.0f, 40.0f);
    t.crowdPenalty = a.numberOr("crowdPenalty", t.crowdPenalty, 0.0f, 40.0f);
    t.keepTargetMetres = a.numberOr("keepTargetMetres", t.keepTargetMetres, 0.0f, 40.0f);
    t.dodgeSeconds = a.numberOr("dodgeSeconds", t.dodgeSeconds, 0.0f, 60.0f);
}

void readHurt(const ContentReader& root, BotTuning& t) {
    const ContentReader h = root.child("hurt");
    if (!h.present() || !h.expectObject()) return;
    h.onlyFields({"healthShare", "engageSeconds", "retreatSeconds", "dangerRange", "pickupShare"});
    // The file's names are local to their section, so "healthShare" lands in hurtShare.
    t.hurtShare = h.numberOr("healthShare", t.hurtShare, 0.0f, 1.0f);
    t.engageSeconds = h.numberOr("engageSeconds", t.engageSeconds, 0.1f, 60.0f);
    t.retreatSeconds = h.numberOr("retreatSeconds", t.retreatSeconds, 0.0f, 60.0f);
    t.dangerRange = h.numberOr("dangerRange", t.dangerRange, 0.0f, 40.0f);
    t.pickupShare = h.numberOr("pickupShare", t.pickupShare, 0.0f, 1.0f);
}

void readRest(const ContentReader& root, BotTuning& t) {
    // Each section here has its own if instead of an early return, because a file without "clinch"
    // must still have its camera, walls, gun and plasma read.
    if (const ContentReader c = root.child("clinch"); c.present() && c.expectObject()) {
        c.onlyFields({"clinchSeconds", "clinchRetreatSeconds", "clinchGunRetreatSeconds"});
        t.clinchSeconds = c.numberOr("clinchSeconds", t.clinchSeconds, 0.1f, 60.0f);
        t.clinchRetreatSeconds = c.numberOr("clinchRetreatSeconds", t.clinchRetreatSeconds, 0.0f, 60.0f);
        t.clinchGunRetreatSeconds =
            c.numberOr("clinchGunRetreatSeconds", t.clinchGunRetreatSeconds, 0.0f, 60.0f);
    }
    if (const ContentReader c = root.child("camera"); c.present() && c.expectObject()) {
        c.onlyFields({"dragDegrees", "nearDragDegrees"});
        t.dragDegrees = c.numberOr("dragDegrees", t.dragDegrees, 1.0f, 180.0f);
        t.nearDragDegrees = c.numberOr("nearDragDegrees", t.nearDragDegrees, 1.0f, 180.0f);
    }
    if (const ContentReader w = root.child("walls"); w.present() && w.expectObject()) {
        w.onlyFields({"halfSize", "wallMargin"});
        t.halfSize = w.numberOr("halfSize", t.halfSize, 1.0f, 1000.0f);
        t.wallMargin = w.numberOr("wallMargin", t.wallMargin, 0.0f, 100.0f);
    }
    if (const ContentReader g = root.child("gun"); g.present() && g.expectObject()) {
        g.onlyFields({"fistsRange", "gunRange", "walkRange"});
        t.fistsRange = g.numberOr("fistsRange", t.fistsRange, 0.0f, 40.0f);
        // The lower limit is the fistsRange settled just above, so these two lines must keep their
        // order. With fistsRange 3.0 in the file, a gunRange of 2.5 is refused and 3.6 stays.
        t.gunRange = g.numberOr("gunRange", t.gunRange, t.fistsRange, 40.0f);
        t.walkRange = g.numberOr("walkRange", t.walkRange, 0.0f, 100.0f);
    }
    if (const ContentReader p = root.child("plasma"); p.present() && p.expectObject()) {
        p.onlyFields({"range", "closeRange"});
        t.plasmaRange = p.numberOr("range", t.plasmaRange, 0.0f, 100.0f);
        // The upper limit is the range settled just above: with "range" at 10, a closeRange of 12
        // is refused and 2.5 stays.
        t.plasmaCloseRange = p.numberOr("closeRange", t.plasmaCloseRange, 0.0f, t.plasmaRange);
    }
}

}  // namespace

BotTuning BotTuning::load(const std::filesystem::path& file, std::vector<std::string>& faults) {
    BotTuning t;
    const ContentReader root = ContentReader::load(file);
    if (root.present() && root.expectObject()) {
        // "about" is listed though no line reads it, so the file's explanatory text is not taken
        // for a misspelt field.
        root.onlyFields({"about", "reactionSeconds", "aimWobbleDegrees", "reach", "approach", "hurt",
                         "clinch", "camera", "walls", "gun", "plasma"});
        t.reactionSeconds = root.numberOr("reactionSeconds", t.reactionSeconds, 0.02f, 5.0f);
        t.aimWobbleDegrees = root.numberOr("aimWobbleDegrees", t.aimWobbleDegrees, 0.0f, 90.0f);
        readReach(root, t);
        readApproach(root, t);
        readHurt(root, t);
        readRest(root, t);
    }
    // This stands outside the if so that faults of a file that yielded no object are passed on
    // too.
    faults.insert(faults.end(), root.faults().begin(), root.faults().end());
    return t;
}

}  // namespace gb::app
