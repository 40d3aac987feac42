/*
 * Builds the hand-made records the data tests share and the fixture that serves them. SmallContent
 * fills a GameContent by value, list by list, with two local helpers for skills and their cards.
 * DataFixture hands that content to a RecordingManager and then indexes it, so a test body starts
 * with data ready for lookup. Tests compare against exact levels, rarities and missing records, so
 * a change to a value here can change their expected results.
 */
#include "TestContent.h"

#include "data/PlayerData.h"

namespace vornith::test {

namespace {

Skill MakeSkill(const char* szAsset, Skill::SkillTypes eType, Skill::SkillCategories eCategory) {
    Skill skill;
    skill.Asset = szAsset;
    skill.SkillType = eType;
    skill.SkillCategory = eCategory;
    skill.SkillIcon = std::string("icon/") + szAsset;
    // The progression tests expect this 1 as the required level before anything raises it.
    skill.RequiredPlayerLevel = 1;
    return skill;
}

ProductData MakeCard(const char* szAsset, int32_t iID, ProductData::RarityTypes eRarity) {
    ProductData product;
    product.Asset = szAsset;
    product.ID = iID;
    product.IsSkill = true;
    product.Rarity = eRarity;
    return product;
}

}  // namespace

GameContent SmallContent() {
    GameContent content;
    using T = Skill::SkillTypes;
    using C = Skill::SkillCategories;
    using R = ProductData::RarityTypes;

    ClassData wizard;
    wizard.Asset = "WIZARD";
    wizard.Class = HeroClasses::WIZARD;
    wizard.ClassName = "Wizard";
    ClassData priest;
    priest.Asset = "PRIEST";
    priest.Class = HeroClasses::PRIEST;
    priest.ClassName = "Priest";
    content.ClassDataList = {wizard, priest};

    content.SkillsList = {MakeSkill("FROSTBOLT", T::FROSTBOLT, C::Spell), MakeSkill("FIREBOLT", T::FIREBOLT, C::Spell),
                          MakeSkill("HEAL", T::HEAL, C::Spell), MakeSkill("ICICLE", T::ICICLE, C::Talent),
                          MakeSkill("POLYMORPH", T::POLYMORPH, C::Spell)};

    ProductData gold;
    gold.Asset = "Currency1";
    gold.ID = 1;
    ProductData chest;
    chest.Asset = "s";
    chest.ID = 31;
    chest.IsChest = true;
    chest.ChestID = "s";
    // HEAL gets no card on purpose. Tests use it as the skill that can't be upgraded however many
    // cards the player has, and whose cost falls back to factor 1.
    content.ProductsList = {gold,
                            chest,
                            MakeCard("frostbolt", 1001, R::Rare),
                            MakeCard("firebolt", 1000, R::Common),
                            MakeCard("icicle", 1502, R::Legendary),
                            MakeCard("polymorph", 1009, R::Epic)};

    for (const char* id : {"q00", "q01", "q03", "q06"}) {
        QuestData quest;
        quest.ID = id;
        quest.Title = std::string("Quest ") + id;
        quest.AmountToReach = 3;
        content.QuestsDataList.push_back(quest);
    }
    // The fixed "rk0" prefix gives two-digit names only up to 9; a tenth rank would become
    // "rk010".
    for (int i = 1; i <= 9; ++i) {
        RankData rank;
        rank.Asset = "rk0" + std::to_string(i);
        rank.ID = i;
        content.RanksList.push_back(rank);
    }
    TimedChestData wooden;
    wooden.Asset = "w";
    wooden.ID = "w";
    wooden.CommonsAmount = 3;
    TimedChestData silver;
    silver.Asset = "s";
    silver.ID = "s";
    silver.CommonsAmount = 6;
    silver.RaresAmount = 2;
    silver.EpicsAmount = 1;
    content.TimedChestsList = {wooden, silver};

    TierData practice;
    practice.Asset = "PRACTICE";
    practice.GameplayType = GameplayTypes::PRACTICE;
    practice.UnlockTag = "prul";
    TierData duel;
    duel.Asset = "DUEL";
    duel.GameplayType = GameplayTypes::DUEL;
    duel.UnlockTag = "duelul";
    content.TiersList = {practice, duel};
    return content;
}

// RecordingManager does not index its content itself, so the fixture must call LoadStaticData
// before a test looks anything up.
DataFixture::DataFixture() : m_pManager(std::make_unique<RecordingManager>(SmallContent())) {
    m_pManager->Data.LoadStaticData();
}

}  // namespace vornith::test
