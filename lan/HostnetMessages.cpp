/*
 * Packs and unpacks message arguments for the duel's network calls. Each writer and its reader
 * must handle the fields in the same order, because the stream is read purely by position. Readers
 * take every field first and check finished() afterwards, so one test covers the whole set.
 */
#include "lan/HostnetMessages.h"

#include <cmath>

#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace tvm {

// The enum value is the row index, so table and enum must keep the same order: WindSend is 5 and
// finds the sixth row.
const HostnetMessageNames& hostnetMessage(HostnetMessage id) { return kHostnetMessages[std::size_t(id)]; }

bool HostnetArguments::writeText(NetWriter& w, const std::string& text) { return w.text(text); }

std::optional<std::string> HostnetArguments::readText(NetReader& r) {
    std::string t = r.text();
    if (!r.finished()) return std::nullopt;
    return t;
}

void HostnetArguments::writeMouse(NetWriter& w, const MouseVars& v) {
    w.single(v.x);
    w.single(v.y);
    w.packedInt32(v.status);
}

std::optional<MouseVars> HostnetArguments::readMouse(NetReader& r) {
    MouseVars v;
    v.x = r.single();
    v.y = r.single();
    v.status = r.packedInt32();
    // NaN passes as a float but fails ordered comparisons, so it is refused before it can reach
    // position tests.
    if (!r.finished() || !std::isfinite(v.x) || !std::isfinite(v.y)) return std::nullopt;
    return v;
}

bool HostnetArguments::writeCollision(NetWriter& w, const CollisionPoint& v) {
    w.single(v.x);
    w.single(v.y);
    if (!w.text(v.tag)) return false;
    // Swapping two of these would exchange the sides' values without making the read fail.
    for (std::int32_t n : {v.tovinPoint, v.murakPoint, v.tovinScore, v.murakScore}) w.packedInt32(n);
    return true;
}

std::optional<CollisionPoint> HostnetArguments::readCollision(NetReader& r) {
    CollisionPoint v;
    v.x = r.single();
    v.y = r.single();
    v.tag = r.text();
    v.tovinPoint = r.packedInt32();
    v.murakPoint = r.packedInt32();
    v.tovinScore = r.packedInt32();
    v.murakScore = r.packedInt32();
    if (!r.finished() || !std::isfinite(v.x) || !std::isfinite(v.y)) return std::nullopt;
    return v;
}

void HostnetArguments::writeInt(NetWriter& w, std::int32_t v) { w.packedInt32(v); }

std::optional<std::int32_t> HostnetArguments::readInt(NetReader& r) {
    const std::int32_t v = r.packedInt32();
    if (!r.finished()) return std::nullopt;
    return v;
}

void HostnetArguments::writeWind(NetWriter& w, const WindVars& v) {
    w.packedInt32(v.wind);
    w.flag(v.redraw);
}

std::optional<WindVars> HostnetArguments::readWind(NetReader& r) {
    WindVars v;
    v.wind = r.packedInt32();
    v.redraw = r.flag();
    if (!r.finished()) return std::nullopt;
    return v;
}

}  // namespace tvm
