#pragma once
// The pieces every duel scene is built from, so that the local and the networked duels share one
// field, one pair of archers and one look: the camera and backgrounds, the river field with its
// colliders, both archers with every pose frame, the arrows, the effects and pop-ups, the turn
// marker, the wind display, the sounds, and the interface's life bars, power buttons, readout,
// play buttons and overlay panels. The scenes' builders add their own behaviours and menus.

#include <string>
#include <vector>

#include "duel/SceneKit.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace tvm {

class GameObject;
class Label;
class NetDuelPause;
class NetDuelVariables;
class Scene;
class UiBuilder;

class DuelStage : public SceneKit {
public:
    /// The names of the field's and the interface's objects that the duel's components look up;
    /// a component that cannot work without one asks for it with required().
    struct Names {
        static constexpr const char* kTovinName = "tovinName";
        static constexpr const char* kMurakName = "murakName";
        static constexpr const char* kTovinScore = "TovinScore";
        static constexpr const char* kMurakScore = "MurakScore";
        static constexpr const char* kTovinLifeBar = "lifebar_tovin";
        static constexpr const char* kMurakLifeBar = "lifebar_murak";

        /// The archers' arrows.
        static constexpr const char* kTovinArrow = "tovinarrow";
        static constexpr const char* kMurakArrow = "murakarrow";
        /// The wind's bar and its direction mark.
        static constexpr const char* kWindBar = "windbar";
        static constexpr const char* kWindDirection = "winddirection";
        /// The aim: the turn's marker, and the speed and angle monitor with its two labels.
        static constexpr const char* kIndication = "indication";
        static constexpr const char* kSpeedAngleMonitor = "speedangle_monitor";
        static constexpr const char* kSpeedText = "Speed_text";
        static constexpr const char* kAngleText = "Angle_text";
        /// What a landing shows: blood, a splash, dust, and the points that rise.
        static constexpr const char* kBlood = "Blood";
        static constexpr const char* kWaterSplash = "WaterSplash";
        static constexpr const char* kStoneDust = "StoneDust";
        static constexpr const char* kHitPoint = "HitPoint";
        static constexpr const char* kExtraPoints = "ExtraPoints";
        /// The sounds: a shot, a power arrow, the game's end and the winner's.
        static constexpr const char* kArrowCastSound = "ArrowCastSound";
        static constexpr const char* kPowerArrowSound = "PowerArrowSound";
        static constexpr const char* kGameOverSound = "GameOverSound";
        static constexpr const char* kVictorySound = "VictorySound";
    };

    /// Gives a label drawn straight on the landscape a dark outline, so that it reads on every
    /// theme, the palest sky included; returns it.
    static Label& onLandscape(Label& label);

    /// The landscapes' size in world units: the 16:9 field's 10 units of height and 2.2 more above
    /// and below for taller screens (a 5:4 screen shows 14.2).
    static constexpr float kLandscapeWidth = 23, kLandscapeHeight = 14.4f;

    /// The count of themes, each with its landscape.
    static constexpr int kThemes = 7;
    /// The camera "Main Camera" over the field, clearing to sky.
    static GameObject& camera(Scene& scene, Color sky);
    /// The landscape "background<theme>", hidden: the scene shows the one it uses, whose picture
    /// alone is loaded.
    static GameObject& landscape(Scene& scene, int theme);
    /// A picture of six frames frames1 ... frames6 played frameTime apart (blood, splashes, dust).
    static GameObject& effect(Scene& scene, const std::string& name, const std::string& frames, double frameTime);
    /// The camera, and one background per theme 0 to 6, all hidden: the scene shows the one it
    /// uses, whose picture alone is loaded.
    static std::vector<GameObject*> cameraAndBackgrounds(Scene& scene);
    /// The banks, the river's surface, the stones and the walls far outside the view, the walls
    /// tagged edgeTag (a duel whose landings are told by tag gives them one).
    static void field(Scene& scene, const std::string& edgeTag = "Untagged");
    /// The roots "Tovin" and "Murak", with body colliders, standing figures, flinches and pose frames.
    struct Archers {
        GameObject* tovin;
        GameObject* murak;
    };
    static Archers archers(Scene& scene);
    /// The streak behind an arrow (an ArrowTrail with its streak), drawn just under it in each of
    /// its looks' colour: the plain arrow's, then the three power arrows', wider.
    static GameObject& arrowTrail(Scene& scene, GameObject& arrow, const std::vector<std::string>& looks,
                                  int arrowOrder);
    /// Each archer's arrow, with its trail, blind to its own archer; the caller adds the arrow's
    /// behaviour.
    static GameObject& tovinArrow(Scene& scene, GameObject& tovin);
    static GameObject& murakArrow(Scene& scene, GameObject& murak);
    /// The arrow pictures of types 0 to 3.
    static std::vector<std::string> tovinArrowLooks();
    static std::vector<std::string> murakArrowLooks();
    /// "Blood", "WaterSplash", "StoneDust", the pop-ups "HitPoint" and "ExtraPoints", the turn
    /// marker "indication" and the wind display "windbar" (with its gauge), "winddirection" and
    /// the strength "windstrength" at the mark's tail. Returns the marker and the wind display's
    /// "windbar_frame", "windbar" and "winddirection".
    static std::vector<GameObject*> effectsMarkerAndWind(Scene& scene);
    /// The named sound sources of the duel.
    static void sounds(Scene& scene);
    /// The world of a networked duel, whose arrows have the behaviours TovinArrow and MurakArrow:
    /// the first theme's background (a networked duel has no theme choice), the field with its
    /// walls tagged "Boundary", both archers and their arrows, the effects, marker, wind and sounds.
    /// Returns the marker and the wind display.
    template <class TovinArrow, class MurakArrow>
    static std::vector<GameObject*> networkedWorld(Scene& scene) {
        cameraAndBackgrounds(scene).front()->setActive(true);
        field(scene, "Boundary");
        const Archers both = archers(scene);
        // The arrows come before the controller: a replayed flight ends in the same frame it arrives.
        tovinArrow(scene, *both.tovin).template addComponent<TovinArrow>();
        murakArrow(scene, *both.murak).template addComponent<MurakArrow>();
        std::vector<GameObject*> markerAndWind = effectsMarkerAndWind(scene);
        sounds(scene);
        return markerAndWind;
    }

    /// The duel's canvas with both life bars, names and scores, the power buttons bound to
    /// powerArrows, the speed and angle readout and the pause and quit buttons bound to pause.
    static GameObject& interface(UiBuilder& ui, const std::string& canvasName, GameObject& powerArrows,
                                 GameObject& pause);
    /// The interface of a networked duel, "DuelCanvas" (returned), whose labels of the players'
    /// names go to tovinName and murakName.
    static GameObject& networkInterface(UiBuilder& ui, GameObject& powerArrows, GameObject& pause, Label*& tovinName,
                                        Label*& murakName);
    /// The menus of a networked duel bound to pause: the resume panel of the phone that paused, the
    /// panel that reports the other player's pause with its quit question, the in-game quit
    /// question and the game-over menu with both names, scores and win counts (returned).
    static GameObject& networkMenus(UiBuilder& ui, GameObject& canvas, GameObject& pause, NetDuelVariables& variables,
                                    NetDuelPause& pauseScript);
};

}  // namespace tvm
