/*
 * Holds componentCast to the answers of dynamic_cast for base classes, sibling classes and a
 * second base outside the component tree. Answers are remembered between calls, so each question
 * is put in two rounds: the first learns and the second must agree with it. The last test asks
 * through a game object, whose component lookups rely on the same cast.
 */
#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Something a component may also be, outside the component classes.
struct Hittable {
    virtual ~Hittable() = default;
    int hits = 0;
};

struct Part : gb::ComponentOf<Part> {};
// Derives straight from Component and writes its own clone, so the cast is also tried on a base
// that does not come from ComponentOf.
struct Weapon : gb::Component {
    std::unique_ptr<gb::Component> clone() const override { return std::make_unique<Weapon>(*this); }
};
struct Club : gb::ComponentOf<Club, Weapon> {};
// Hittable is a second base and lies at an offset inside Gun, so a cast to it has to move the
// pointer as well as say yes.
struct Gun : gb::ComponentOf<Gun, Weapon>, Hittable {};

/// Many classes at once, so the remembered answers outgrow their first table.
template <int N>
struct Numbered : gb::ComponentOf<Numbered<N>> {};

// Compares the pointers themselves, not just whether they are null, so a remembered answer with a
// wrong offset is caught. The const form is checked too.
template <class T>
bool castsLikeDynamicCast(gb::Component& c) {
    const gb::Component& constant = c;
    return gb::componentCast<T>(&c) == dynamic_cast<T*>(&c) &&
           gb::componentCast<T>(&constant) == dynamic_cast<const T*>(&constant);
}

struct CastCase {
    std::string name;
    std::function<std::unique_ptr<gb::Component>()> make;
    // The answers expected for each target, in the order the cases below list them.
    bool part, weapon, club, gun, hittable;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CastCase. Without it a case would be printed as raw bytes.
void PrintTo(const CastCase& c, std::ostream* os) {
    *os << c.name;
}

class ComponentCastTest : public ::testing::TestWithParam<CastCase> {};

TEST_P(ComponentCastTest, AnswersAsADynamicCastDoesEveryTime) {
    const CastCase& c = GetParam();
    auto component = c.make();
    // The second round is answered from what the first learned.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(gb::componentCast<Part>(component.get()) != nullptr, c.part);
        EXPECT_EQ(gb::componentCast<Weapon>(component.get()) != nullptr, c.weapon);
        EXPECT_EQ(gb::componentCast<Club>(component.get()) != nullptr, c.club);
        EXPECT_EQ(gb::componentCast<Gun>(component.get()) != nullptr, c.gun);
        EXPECT_EQ(gb::componentCast<Hittable>(component.get()) != nullptr, c.hittable);
        EXPECT_TRUE(castsLikeDynamicCast<Weapon>(*component));
        EXPECT_TRUE(castsLikeDynamicCast<Gun>(*component));
        EXPECT_TRUE(castsLikeDynamicCast<Hittable>(*component)) << "a cross-cast moves the pointer";
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, ComponentCastTest,
                         ::testing::Values(CastCase{"part", [] { return std::make_unique<Part>(); }, true,
                                                    false, false, false, false},
                                           CastCase{"club", [] { return std::make_unique<Club>(); }, false,
                                                    true, true, false, false},
                                           CastCase{"gun", [] { return std::make_unique<Gun>(); }, false,
                                                    true, false, true, true}),
                         gb::test::PrintedName{});

// The fold over the comma runs left to right, so Numbered<i> lands at index i, which the test
// below counts on.
template <int... N>
std::vector<std::unique_ptr<gb::Component>> numbered(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<gb::Component>> out;
    (out.push_back(std::make_unique<Numbered<N>>()), ...);
    return out;
}

TEST(ComponentCastMany, EachOfManyClassesFindsOnlyItself) {
    auto all = numbered(std::make_integer_sequence<int, 48>{});
    // Comes after the 48 numbered classes, so index 48 is the one weapon in the list.
    all.push_back(std::make_unique<Club>());
    // 49 classes asked for 3 targets make 147 different questions. The second round repeats them
    // once all are stored, so an answer lost or mixed up while the table grew would show.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(gb::componentCast<Numbered<7>>(all[i].get()) != nullptr, i == 7) << i;
            EXPECT_EQ(gb::componentCast<Numbered<40>>(all[i].get()) != nullptr, i == 40) << i;
            EXPECT_EQ(gb::componentCast<Weapon>(all[i].get()) != nullptr, i == 48) << i;
        }
    }
}

TEST(ComponentCastMany, ObjectsFindTheirComponentsThroughIt) {
    gb::Engine engine{1, gb::LogLevel::Off};
    engine.registerScene(0, "s", [](gb::Scene&) {});
    engine.loadScene(0);
    auto& object = engine.currentScene()->createObject("robot");
    object.addComponent<Part>();
    auto& club = object.addComponent<Club>();
    auto& gun = object.addComponent<Gun>();
    for (int round = 0; round < 2; ++round) {
        // Both club and gun are weapons; the single lookup returns the one added first, and the
        // list keeps the order in which they were added.
        EXPECT_EQ(object.getComponent<Weapon>(), &club);
        EXPECT_EQ(object.getComponent<Gun>(), &gun);
        EXPECT_EQ(object.getComponent<Hittable>(), static_cast<Hittable*>(&gun));
        EXPECT_EQ(object.getComponents<Weapon>(), (std::vector<Weapon*>{&club, &gun}));
    }
}

}  // namespace
