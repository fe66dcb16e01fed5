/*
 * Describes the running game as JSON and writes it to a file. take collects the engine's state and
 * calls entry for the objects that are not about to be removed; write serialises what take
 * returns. ScriptWait calls entry by itself and looks up its keys by name, so renaming a key here
 * also breaks the scripts that wait on it.
 */
#include "app/Snapshot.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace tvm {
namespace {

nlohmann::json vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
nlohmann::json rgba(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

nlohmann::json Snapshot::entry(const GameObject& o) {
    nlohmann::json j;
    j["name"] = o.name();
    j["path"] = o.path();
    j["tag"] = o.tag();
    // The object's own flag, while visible also counts its parents: an active object under an
    // inactive parent has active true and visible false.
    j["active"] = o.activeSelf();
    j["visible"] = o.activeInHierarchy();
    j["position"] = vec(o.transform().position());
    j["localPosition"] = vec(o.transform().localPosition());
    j["rotation"] = o.transform().rotation();
    j["scale"] = vec(o.transform().localScale());
    // Both kinds fill the same two keys; when an object has both, the SpriteRenderer is the one
    // reported.
    if (auto* s = o.getComponent<SpriteRenderer>()) {
        j["sprite"] = s->image();
        j["color"] = rgba(s->color());
    } else if (auto* img = o.getComponent<Image>()) {
        j["sprite"] = img->image;
        j["color"] = rgba(img->color);
    }
    if (auto* l = o.getComponent<Label>()) {
        j["text"] = l->text();
        // A colour taken from a sprite or image above stays; the text's colour fills the key when
        // it is still free.
        if (!j.contains("color")) j["color"] = rgba(l->color);
    } else if (auto* f = o.getComponent<InputField>()) {
        j["text"] = f->text();
    } else if (auto* t = o.getComponent<TextRenderer>()) {
        j["text"] = t->text();
        if (!j.contains("color")) j["color"] = rgba(t->color());
    }
    nlohmann::json components = nlohmann::json::object();
    for (auto& c : o.components()) {
        nlohmann::json fields = nlohmann::json::object();
        c->describe(fields);
        // Keyed by class name, so of two components of one class the later one's fields stand.
        components[std::string(c->className())] = fields;
    }
    // Left out when there are no components, which is why lookUp in ScriptWait tests for the key
    // first.
    if (!components.empty()) j["components"] = components;
    return j;
}

nlohmann::json Snapshot::take(Engine& engine) {
    nlohmann::json j;
    j["frame"] = engine.frameCount();
    j["time"] = engine.time();
    j["scene"] = engine.scene().name();
    nlohmann::json settings = nlohmann::json::object();
    for (auto& [k, v] : engine.settings().all()) settings[k] = v;
    j["settings"] = settings;
    nlohmann::json objects = nlohmann::json::array();
    for (auto& o : engine.scene().objects())
        if (!o->removalPending()) objects.push_back(entry(*o));
    j["objects"] = objects;
    return j;
}

bool Snapshot::write(Engine& engine, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    // Remembered because the clean-up below may remove the file only if this call opened it; a
    // path that could not be opened may hold something else.
    const bool opened = out.is_open();
    // Text the player typed may not be valid UTF-8: it is written with replacement characters.
    if (out) out << take(engine).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // A full disk shows only when the buffer goes out, so the file is closed before it counts.
    if (opened) out.close();
    // One test covers a failed open, a failed write and a failed close, since the stream keeps its
    // error state.
    if (!out) {
        // What was written of it is no snapshot; a device such as /dev/full is left alone.
        std::error_code ec;
        // The error_code overloads keep a failing clean-up from throwing, so the caller still gets
        // the log line and false.
        if (opened && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
        Log::error("Cannot write the snapshot " + path);
        return false;
    }
    return true;
}

}  // namespace tvm
