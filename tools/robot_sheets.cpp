// Draws the shipped robot models to look at by eye: a sheet per category (every model of it, named, on the
// robot's own skeleton in its rest pose) and a lineup of a few whole robots side by side.
//
//   robot_sheets [--content DIR] [--out DIR]
//
// It needs real GL: without a display, run it with SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1.

#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/graphics/CameraComponent.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/ShapeRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Window.h"
#include "game/robot/RobotBuild.h"
#include "game/robot/RobotModels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gb;
using namespace gb::game;

using Rig = std::map<std::string, GameObject*, std::less<>>;

// The robot's bodies as the fight hangs them, each at its pivot relative to its parent's.
Rig buildRig(Scene& scene, GameObject& root, const RobotBuild& build) {
    // The pieces must come parent first: a child looks its parent up in the rig built so far, and
    // rig.at throws if that parent has not been added yet. The map only points at the objects,
    // which belong to the scene, so a rig is of no use once its scene is gone.
    Rig rig;
    for (const RobotPieceBuild& piece : build.pieces) {
        const RobotPieceBuild* parent = piece.parent.empty() ? nullptr : build.piece(piece.parent);
        GameObject& o = scene.createObject(piece.name, parent ? rig.at(parent->name) : &root);
        // Pivots share one robot-wide space while transforms are relative to the parent, hence the
        // subtraction. A parent pivot at height 1.0 and a child's at 1.4 give a local height of
        // 0.4. A piece without a parent hangs from root at its full pivot.
        o.transform().setLocalPosition(piece.pivot - (parent ? parent->pivot : glm::vec3(0.0f)));
        rig[piece.name] = &o;
    }
    return rig;
}

// Finds the rig object a list's models hang on. A body name that the skeleton lacks makes at()
// throw rather than return null.
GameObject& bodyOf(Rig& rig, RobotList list) {
    return *rig.at(std::string(robotListInfo(list).body));
}

// One output picture and how to frame it. The table in writeSheets fills these fields by position,
// so their order matters, and an entry that sets a late field must also spell out the defaulted
// ones before it.
struct Sheet {
    std::string file;
    RobotCategory category;
    std::vector<RobotList> lists;
    std::vector<RobotList> context;  // shown as model 0 beside the models, for scale
    glm::vec3 target;
    float distance;
    float standTop;  // height of the neutral stand's top (0 for none)
    bool raiseRightArm = false;
    glm::vec3 view{-0.62f, 0.32f, 1.0f};  // from the target toward the camera
    int first = 0;                        // the first model shown
};

// Adds the light, camera, floor and optional stand that both kinds of picture share. Only the
// direction of view counts, as its length is normalised away, so it must not be zero.
void addStage(Scene& scene, glm::vec3 target, float distance, float standTop, float standWidth,
              glm::vec3 view = {-0.62f, 0.32f, 1.0f}) {
    GameObject& light = scene.createObject("Light");
    Lighting& l = light.addComponent<SceneLighting>().lighting;
    l.sunDirection = {-0.45f, -1.0f, -0.7f};
    l.shadowCentre = target;
    // Wide enough for a single robot; writeLineup enlarges it afterwards for its whole row.
    l.shadowRadius = 3.0f;
    l.fogEnd = 0.0f;
    l.skyColour = {0.3f, 0.34f, 0.4f};
    l.horizonColour = {0.52f, 0.55f, 0.6f};
    const glm::vec3 eye = target + glm::normalize(view) * distance;
    GameObject& camera = scene.createObject("Camera");
    camera.transform().setPosition(eye);
    camera.transform().setRotation(math::lookRotation(target - eye));
    // With 40 degrees of vertical view, the height seen at the target is about 0.73 times the
    // distance: the heads sheet, at 1.9, shows roughly 1.4 units.
    camera.addComponent<CameraComponent>().fovY = 40.0f;
    GameObject& floor = scene.createObject("Floor");
    auto& f = floor.addComponent<ShapeRenderer>();
    f.shape = ShapeDesc::box();
    f.scale = {40, 0.1f, 40};
    // Half the box's thickness down, which puts the floor's upper face at height 0, where the
    // stand begins.
    f.offset = {0, -0.05f, 0};
    f.material = Material::paint({0.42f, 0.44f, 0.48f}, 0.8f);
    f.material.tileSize = 0.5f;
    // The stand is a second shape on the floor object, raised by half its height so that it runs
    // from 0 up to standTop. With standTop at 0, standWidth is not used.
    if (standTop > 0) {
        auto& s = floor.addComponent<ShapeRenderer>();
        s.shape = ShapeDesc::cylinder();
        s.scale = {standWidth, standTop, standWidth};
        s.offset = {0, standTop * 0.5f, 0};
        s.material = Material::paint({0.24f, 0.25f, 0.28f}, 0.7f);
    }
}

// An RGBA picture made up of smaller ones, rows stored top to bottom without padding. Every byte
// starts at 40, and grid cells left over in the last row keep that fill.
struct Canvas {
    int width, height;
    std::vector<std::uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 40) {}
    // Copies row by row because the two pictures have different row lengths. Nothing is clipped,
    // so the source must fit wholly inside the canvas. On a canvas 1440 wide, a tile at (360, 360)
    // starts at byte (360 * 1440 + 360) * 4 = 2075040.
    void blit(const std::vector<std::uint8_t>& src, int w, int h, int x0, int y0) {
        for (int y = 0; y < h; ++y)
            std::copy_n(&src[static_cast<std::size_t>(y) * w * 4], w * 4,
                        &rgba[(static_cast<std::size_t>(y0 + y) * width + x0) * 4]);
    }
};

void label(UiCanvas& ui, const std::string& text, float width) {
    TextStyle style;
    style.size = 22.0f;
    style.weight = FontWeight::Bold;
    style.align = TextAlign::Centre;
    style.outlineWidth = 3.0f;
    ui.text(text, UiRect{0, 8, width, 30}, style);
}

// Members go in reverse order, so the renderer is released while its window's context still exists.
struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Callers test only the renderer: it stays null whether the window or the renderer itself failed,
// and the message has already been printed by then.
Gl open(int w, int h) {
    Gl gl;
    WindowSettings settings;
    settings.width = w;
    settings.height = h;
    settings.hidden = true;
    settings.vsync = false;
    // Keeps one pixel per unit of window size, so the pictures read back match the cells they are
    // copied into.
    settings.highDpi = false;
    std::string error;
    gl.window = Window::open(settings, error);
    // The renderer needs the window's GL context, so it is tried only once the window exists.
    if (gl.window) gl.renderer = GlRenderer::create(w, h, error);
    if (!gl.renderer) std::fprintf(stderr, "robot_sheets: no GL picture could be made: %s\n", error.c_str());
    return gl;
}

bool writeSheets(const RobotModelLibrary& library, const RobotBuild& build,
                 const std::filesystem::path& out) {
    constexpr int kCell = 360, kColumns = 4;
    // One window of a single cell's size serves all the sheets; each model is drawn in it in turn
    // and copied out.
    Gl gl = open(kCell, kCell);
    if (!gl.renderer) return false;
    GlRenderer* renderer = gl.renderer.get();
    using L = RobotList;
    const Sheet sheets[] = {
        {"robot-heads.png", RobotCategory::Head, {L::Heads, L::Necks}, {}, {0, 2.28f, 0}, 1.9f, 1.98f},
        {"robot-bodies.png", RobotCategory::Body, {L::Spine1, L::Spine2}, {}, {0, 1.7f, 0}, 2.3f, 1.25f},
        {"robot-arms.png",
         RobotCategory::Arms,
         {L::RightUpperArm, L::LeftUpperArm, L::RightForeArm, L::LeftForeArm, L::RightHand, L::LeftHand},
         {},
         {0, 1.5f, 0},
         2.4f,
         0},
        {"robot-legs.png",
         RobotCategory::Legs,
         {L::Pelvis, L::LeftThigh, L::RightThigh, L::LeftShin, L::RightShin, L::LeftFoot, L::RightFoot},
         {},
         {0, 0.62f, 0},
         2.6f,
         0},
        {"robot-hand-weapons.png",
         RobotCategory::HandWeapon,
         {L::Weapons},
         {L::RightUpperArm, L::RightForeArm, L::RightHand},
         {0.42f, 2.12f, 0.95f},
         2.35f,
         0,
         true,
         {1.0f, 0.3f, 0.25f}},
        {"robot-holsters.png",
         RobotCategory::HandWeapon,
         {L::PelvisWeapons},
         {L::Pelvis, L::RightThigh, L::LeftThigh, L::RightShin, L::LeftShin},
         {0.2f, 0.75f, 0},
         2.2f,
         0,
         false,
         {1.0f, 0.3f, 0.6f},
         kFirstGunModel},
        {"robot-shoulder-weapons.png",
         RobotCategory::ShoulderWeapon,
         {L::ShoulderWeapons},
         {L::Spine2, L::Spine1, L::Heads, L::Necks, L::RightUpperArm, L::LeftUpperArm},
         {-0.2f, 2.1f, 0},
         2.6f,
         1.25f},
    };
    bool ok = true;
    for (const Sheet& sheet : sheets) {
        const int count = library.modelCount(sheet.category) - sheet.first;
        // Rounds up so that a partly filled last row still gets its space: 12 models take 3 rows,
        // 13 take 4.
        const int rows = (count + kColumns - 1) / kColumns;
        Canvas canvas(kCell * kColumns, kCell * rows);
        for (int cell = 0; cell < count; ++cell) {
            // The cell number decides the place in the grid, and m decides the model and its
            // label; they differ on a sheet that does not start at model 0.
            const int m = sheet.first + cell;
            // A fresh engine and scene for each cell means nothing from the previous model can
            // show up in this one.
            Engine engine(1, LogLevel::Off);
            Scene scene(engine, 0, "sheet");
            addStage(scene, sheet.target, sheet.distance, sheet.standTop, 0.3f, sheet.view);
            GameObject& root = scene.createObject("Robot");
            Rig rig = buildRig(scene, root, build);
            // Turning the upper arm also turns every piece hung below it in the rig, along with
            // the models attached to those pieces.
            if (sheet.raiseRightArm)
                rig.at("upperArmR")->transform().setLocalRotation(math::euler(-90, 0, 0));
            for (RobotList list : sheet.context)
                library.buildModel(scene, bodyOf(rig, list), list, 0, RobotPaint::player());
            // Holstered weapons are numbered from the first gun, not from the first hand weapon,
            // so model kFirstGunModel is number 0 in that list. The label still shows m, the hand
            // weapon's own number.
            for (RobotList list : sheet.lists)
                library.buildModel(scene, bodyOf(rig, list), list,
                                   list == L::PelvisWeapons ? m - kFirstGunModel : m, RobotPaint::player());
            const std::string name = std::to_string(m) + " " + library.model(sheet.category, m).name;
            // The name is drawn as part of the same render, so it is already in the pixels read
            // back below.
            renderScene(scene, *renderer, [&](UiCanvas& ui) { label(ui, name, kCell); });
            std::vector<std::uint8_t> pixels;
            int w = 0, h = 0;
            // Must happen before the next cell is rendered, since all cells share this renderer. A
            // failed read abandons the remaining sheets, whereas a failed file write below only
            // marks the result and goes on.
            if (!renderer->readPixels(pixels, w, h)) {
                std::fprintf(stderr, "robot_sheets: the picture of %s could not be read\n", name.c_str());
                return false;
            }
            // Fills the grid left to right, then downwards: cell 6 is column 2 of row 1, at (720,
            // 360).
            canvas.blit(pixels, w, h, (cell % kColumns) * kCell, (cell / kColumns) * kCell);
        }
        std::string error;
        if (writeRgbaPng(out / sheet.file, canvas.rgba, canvas.width, canvas.height, error)) {
            std::printf("%s\n", (out / sheet.file).string().c_str());
        } else {
            std::fprintf(stderr, "robot_sheets: %s\n", error.c_str());
            ok = false;
        }
    }
    return ok;
}

// A few whole robots side by side: every starter part, a mixed heavy, a boss, an enemy and a wreck.
bool writeLineup(const RobotModelLibrary& library, const RobotBuild& build,
                 const std::filesystem::path& out) {
    Gl gl = open(1600, 720);
    if (!gl.renderer) return false;
    GlRenderer* renderer = gl.renderer.get();
    // Model numbers by category, where -1 leaves that category off the robot.
    struct Build {
        int head, body, arms, legs, weapon, shoulder;
        RobotPaint paint;
        float scale;
    };
    const std::vector<Build> builds = {
        {0, 0, 0, 0, -1, -1, RobotPaint::player(), 1.0f},
        {4, 2, 2, 1, 13, 3, RobotPaint::player(), 1.0f},
        {7, 8, 9, 8, 2, -1, RobotPaint::enemy(), 1.0f},
        {11, 11, 11, 11, 6, 4, RobotPaint::boss(), 1.25f},
        {3, 5, 4, 6, 9, 0, RobotPaint::player(), 1.0f},
        {9, 10, 6, 10, 11, 2, RobotPaint::enemy().wrecked(0.8f), 1.0f},
    };
    const std::filesystem::path file = out / "robot-lineup.png";
    Engine engine(1, LogLevel::Off);
    Scene scene(engine, 0, "lineup");
    const glm::vec3 eye(-1.0f, 2.3f, 7.6f), target(0, 1.3f, 0);
    // The stage is given the eye's offset and that offset's length, so after normalising and
    // scaling, the camera lands back on eye. The two zeros leave out the stand.
    addStage(scene, target, glm::length(eye - target), 0, 0, eye - target);
    // Looks up the light by the name addStage gave it, so it has to come after that call.
    scene.find("Light")->getComponent<SceneLighting>()->lighting.shadowRadius = 8.0f;
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const Build& b = builds[i];
        GameObject& root = scene.createObject("Robot" + std::to_string(i));
        // Centres six robots 1.5 apart, from -3.75 to 3.75. The 2.5 is half of the last index, so
        // it has to change if the number of builds does.
        root.transform().setLocalPosition({(static_cast<float>(i) - 2.5f) * 1.5f, 0, 0});
        root.transform().setLocalRotation(math::euler(0, -18.0f, 0));
        // Scaling the root enlarges the whole robot, since every piece hangs below it and
        // buildRig's offsets can stay the same.
        root.transform().setLocalScale(glm::vec3(b.scale));
        Rig rig = buildRig(scene, root, build);
        // Only guns are held out in front; blades and robots with no hand weapon keep the rest
        // pose.
        if (b.weapon >= kFirstGunModel)
            rig.at("upperArmR")->transform().setLocalRotation(math::euler(-80, 0, 0));
        const std::pair<RobotCategory, int> picks[] = {
            {RobotCategory::Head, b.head},         {RobotCategory::Body, b.body},
            {RobotCategory::Arms, b.arms},         {RobotCategory::Legs, b.legs},
            {RobotCategory::HandWeapon, b.weapon}, {RobotCategory::ShoulderWeapon, b.shoulder}};
        for (const auto& [category, model] : picks) {
            if (model < 0) continue;
            // Walks every list by its number and fills those of the chosen category, so one arms
            // number, for instance, dresses both sides. It relies on the list values running from
            // 0 without gaps.
            for (int l = 0; l < kRobotListCount; ++l) {
                const auto list = static_cast<RobotList>(l);
                if (robotListInfo(list).category != category) continue;
                // Skipped because its models are numbered from the first gun, so the hand weapon's
                // number would not fit it.
                if (list == RobotList::PelvisWeapons) continue;
                library.buildModel(scene, bodyOf(rig, list), list, model, b.paint);
            }
        }
    }
    renderScene(scene, *renderer);
    std::string error;
    if (!renderer->writePng(file.string(), &error)) {
        std::fprintf(stderr, "robot_sheets: %s\n", error.c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

}  // namespace

// Exits with 0 when every picture was written, 1 when one failed and 2 for bad arguments. Faults
// in the model library are printed but do not change the result.
int main(int argc, char** argv) {
    std::filesystem::path content = gb::contentDir();
    std::filesystem::path out = std::filesystem::temp_directory_path() / "gearbrawl-robot-sheets";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag given last with no value fails this test and ends up at the usage message.
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: robot_sheets [--content DIR] [--out DIR]\n");
            return 2;
        }
    }
    // Set before the skeleton is read further down; the model library is handed its folder
    // directly.
    gb::setContentDir(content);
    // Makes missing parent folders too and accepts a folder that already exists; a real failure
    // throws.
    std::filesystem::create_directories(out);
    gb::game::RobotModelLibrary library;
    if (library.load(content / "robots", nullptr) > 0)
        for (const std::string& fault : library.faults()) std::fprintf(stderr, "%s\n", fault.c_str());
    // The engine only holds the skeleton, read as the game reads it (a fault is logged here).
    gb::Engine engine(1, gb::LogLevel::Warn);
    const gb::game::RobotBuild& build = gb::game::RobotBuild::shared(engine);
    // Both results are stored before being combined, so the lineup is still attempted when the
    // sheets fail.
    const bool sheets = writeSheets(library, build, out);
    const bool lineup = writeLineup(library, build, out);
    return sheets && lineup ? 0 : 1;
}
