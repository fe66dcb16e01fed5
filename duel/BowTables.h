#pragma once
// Where each archer's bow sits and how it is turned for each body frame (elevation 5 * k degrees),
// and where the arrow starts. Shared by the duel, the archery scene and the front page's lessons,
// which all place their bows from these numbers (world units, degrees).

#include <array>
#include <string>

namespace tvm {

struct BowTables {
    static constexpr int kBodyFrames = 14;
    static constexpr int kDrawFrames = 10;
    using Row = std::array<float, kBodyFrames>;

    /// The two-digit elevation that names body frame k in object and image names: "00" … "65".
    static std::string bodySuffix(int k) { return (k < 2 ? "0" : "") + std::to_string(5 * k); }

    static constexpr Row tovin_bowXposition{-5.344f, -5.373f, -5.426f, -5.455f, -5.51f,  -5.541f, -5.586f,
                                            -5.623f, -5.674f, -5.729f, -5.786f, -5.848f, -5.88f,  -5.93f};
    static constexpr Row tovin_bowYposition{-2.485f, -2.438f, -2.38f,  -2.353f, -2.318f, -2.289f, -2.249f,
                                            -2.202f, -2.168f, -2.121f, -2.099f, -2.074f, -2.062f, -2.052f};
    static constexpr Row tovin_bowZrotation{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65};
    static constexpr Row tovin_arrowXposition{-4.812f, -4.854f, -4.904f, -4.941f, -5.012f, -5.059f, -5.118f,
                                              -5.175f, -5.258f, -5.348f, -5.421f, -5.517f, -5.589f, -5.682f};
    static constexpr Row tovin_arrowYposition{-2.505f, -2.413f, -2.306f, -2.231f, -2.163f, -2.085f, -2.012f,
                                              -1.922f, -1.842f, -1.771f, -1.705f, -1.651f, -1.603f, -1.568f};
    static constexpr Row murak_bowXposition{5.323f, 5.358f, 5.404f, 5.443f, 5.493f, 5.532f, 5.571f,
                                            5.598f, 5.667f, 5.717f, 5.767f, 5.825f, 5.867f, 5.913f};
    static constexpr Row murak_bowYposition{-2.491f, -2.452f, -2.398f, -2.375f, -2.348f, -2.309f, -2.28f,
                                            -2.226f, -2.187f, -2.141f, -2.118f, -2.099f, -2.086f, -2.073f};
    static constexpr Row murak_bowZrotation{0, -5, -10, -15, -20, -25, -30, -35, -40, -45, -50, -55, -60, -65};
    static constexpr Row murak_arrowXposition{4.815f, 4.844f, 4.9f,  4.951f, 5.015f, 5.069f, 5.127f,
                                              5.178f, 5.264f, 5.35f, 5.438f, 5.519f, 5.607f, 5.705f};
    static constexpr Row murak_arrowYposition{-2.492f, -2.407f, -2.312f, -2.241f, -2.174f, -2.099f, -2.023f,
                                              -1.927f, -1.85f,  -1.769f, -1.719f, -1.668f, -1.627f, -1.596f};
};

}  // namespace tvm
