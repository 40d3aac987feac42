/*
 * Builds the bonus and flag packets from text fields joined by underscores, in the order the
 * client reads them. The methods share no state, and those for a flag's carrier go through
 * AboutHero, which keeps their layout the same.
 */
#include "server/ObjectiveMessages.h"

#include <string>

namespace vornith::server {

namespace {

using T = MsgPacket::MsgTypes;

std::string Number(int32_t iValue) { return std::to_string(iValue); }

// The hero twice: once as the one the message is about, once as the field the client reads.
MsgPacket AboutHero(T eType, int32_t iHeroID) { return MsgPacket(eType, Number(iHeroID) + "_" + Number(iHeroID)); }

}  // namespace

MsgPacket ObjectiveMessages::BonusSpawned(BonusTypes eType, int32_t iBonusID, int32_t iPoint) {
    return MsgPacket(T::BONUS_SPAWNED,
                     "0_" + Number(static_cast<int32_t>(eType)) + "_" + Number(iBonusID) + "_" + Number(iPoint));
}

// The hero fills both field 0 and field 1: hero 7 collecting bonus 3 for 50 health gives 7_7_3_50.
MsgPacket ObjectiveMessages::BonusCollected(int32_t iHeroID, int32_t iBonusID, int32_t iRestored) {
    return MsgPacket(T::BONUS_COLLECTED,
                     Number(iHeroID) + "_" + Number(iHeroID) + "_" + Number(iBonusID) + "_" + Number(iRestored));
}

MsgPacket ObjectiveMessages::FlagTaken(int32_t iHeroID) { return AboutHero(T::FLAG_TAKEN, iHeroID); }

MsgPacket ObjectiveMessages::FlagCaptured(int32_t iHeroID) { return AboutHero(T::FLAG_CAPTURED, iHeroID); }

MsgPacket ObjectiveMessages::FlagDropped(int32_t iHeroID) { return AboutHero(T::FLAG_DROPPED, iHeroID); }

MsgPacket ObjectiveMessages::FlagRespawn() { return MsgPacket(T::FLAG_RESPAWN, "0"); }

}  // namespace vornith::server
