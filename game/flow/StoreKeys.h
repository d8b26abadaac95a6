#pragma once

#include <string>
#include <string_view>

/// Every key text of the progress store, as the components use them. Numbered families append the number in
/// plain decimal to the prefix: numbered(kArenaLevelNumber, 12) is "ArenaLvlNum12".
namespace gb::keys {

// Levels, results and the level map.
inline constexpr std::string_view kArenaLevelNumber = "ArenaLvlNum";
inline constexpr std::string_view kStarsCount = "StarsCount";
inline constexpr std::string_view kFightCoinsCount = "FightCoinsCount";
inline constexpr std::string_view kFightCrystalsCount = "FightCristalsCount";
inline constexpr std::string_view kUnlockArena = "UnlockArena";
inline constexpr std::string_view kChestNum = "ChestNum";
inline constexpr std::string_view kCameraPlace = "CameraLvlsPlaceNum";

// Wallet and fight energy.
inline constexpr std::string_view kGlobalCoinsCount = "GlobalCoinsCount";
inline constexpr std::string_view kGlobalCrystalsCount = "GlobalCrystalsCount";
inline constexpr std::string_view kEnergy = "Energy";
inline constexpr std::string_view kLastEnergyTime = "LastEnergyTime";

// Parts owned (state per model) and active (model number per category).
inline constexpr std::string_view kHeadPrefs = "HeadPrefs";
inline constexpr std::string_view kBodyPrefs = "BodyPrefs";
inline constexpr std::string_view kHandsPrefs = "HandsPrefs";
inline constexpr std::string_view kPelvisPrefs = "PelvisPrefs";
inline constexpr std::string_view kWeaponsPrefs = "WeaponsPrefs";
inline constexpr std::string_view kShoulderWeaponsPrefs = "ShoulderWeaponsPrefs";
inline constexpr std::string_view kBatteryPrefs = "BattaryPrefs";
inline constexpr std::string_view kShieldPrefs = "ShieldPrefs";
inline constexpr std::string_view kActiveHead = "HeadAktivePrefs";
inline constexpr std::string_view kActiveBody = "BodyAktivePrefs";
inline constexpr std::string_view kActiveHands = "HandsAktivePrefs";
inline constexpr std::string_view kActiveLegs = "PelvisAktivePrefs";
inline constexpr std::string_view kActiveWeapon = "WeaponsAktivePrefs";
inline constexpr std::string_view kActiveShoulderWeapon = "ShoulderWeaponsAktivePrefs";
inline constexpr std::string_view kActiveBattery = "BattaryAktivePrefs";
inline constexpr std::string_view kActiveShield = "ShieldPrefsAktivePrefs";

// Upgrade levels (1 … 5); the number appended is given by each family's owner.
inline constexpr std::string_view kHeadHealthType = "HeadHealthType";
inline constexpr std::string_view kBodyHealthType = "BodyHealthType";
inline constexpr std::string_view kHandsHealthType = "HandsHealthType";
inline constexpr std::string_view kLegsHealthType = "LegsHealthType";
inline constexpr std::string_view kBatteryEnergyType = "BattaryEnergyType";
inline constexpr std::string_view kHandsSpeedType = "HandsSpeedType";
inline constexpr std::string_view kLegsSpeedType = "LegsSpeedType";
inline constexpr std::string_view kGunSpeedType = "GunSpeedType";
inline constexpr std::string_view kGunMagazineSizeType = "GunMagazineSizeType";
inline constexpr std::string_view kShoulderWeaponReload = "ShoulderWeaponReload";
inline constexpr std::string_view kShieldEnabledTimeType1 = "ShieldEnabledTimeType1";
inline constexpr std::string_view kShieldRechargeType1 = "ShieldRechargeType1";

// Rewards, adverts and the rate prompt.
inline constexpr std::string_view kDailyRewardsDay = "DailyRewardsDay";
inline constexpr std::string_view kDailyRewardsMonth = "DailyRewardsMonth";
inline constexpr std::string_view kDailyRewardsYear = "DailyRewardsYear";
inline constexpr std::string_view kDailyRewardsCount = "DailyRewardsCount";
inline constexpr std::string_view kInterstitialAdCount = "InterstitialAdCount";
inline constexpr std::string_view kRateGamePanel = "RateGamePanel";
inline constexpr std::string_view kRateGameCheckCount = "RateGameCheckCount";

// Tutorial marks.
inline constexpr std::string_view kHealthTutorial = "HealthTutorial";
inline constexpr std::string_view kPunchTutorial = "PunchTutorial";
inline constexpr std::string_view kWeaponTutorial = "WeaponTutorial";
inline constexpr std::string_view kFingerTutorial = "FingerTutorial";

/// A key of a numbered family: the prefix followed by the number in plain decimal.
inline std::string numbered(std::string_view prefix, int number) {
    std::string key(prefix);
    key += std::to_string(number);
    return key;
}

}  // namespace gb::keys
