/*
 * Builds the hair meshes, one small function per style. Each function gives a StyleBuilder its
 * slot list, picks a slot with In, draws shapes under placements, adds the ears and ends with
 * Done, which pairs the mesh with that list. Slot numbers belong to the style: hair is slot 0 in
 * Bowl but slot 1 in Topknot, so a mesh can only be read through its own list. Shapes are placed
 * around the shared head constants, so a change to those moves the hair with the head.
 */
#include "scene/world/hair_styles.h"

#include <cmath>

#include "scene/world/mesh_kit.h"

namespace scene {

using pel::MeshBuilder;
using pel::Vec3;

namespace {

constexpr float kEarRadius = 0.05f;
constexpr float kEarX = 0.225f;
constexpr float kEarY = 0.19f;

// Builds one style: slot numbers follow the order of `slots`.
class StyleBuilder {
 public:
  explicit StyleBuilder(std::vector<HairSlot> slots) : slots_(std::move(slots)) {}
  // Selects the slot by its position in the list. A slot that is not listed leaves the previous
  // one selected, so a style must list everything it draws, including Skin for the ears. The
  // reference returned is the same builder each time: a later In also changes where earlier
  // references draw.
  MeshBuilder& In(HairSlot s) {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i] == s) b_.SetSlot(static_cast<int>(i));
    b_.SetColor({1, 1, 1, 1});
    return b_;
  }
  MeshBuilder& b() { return b_; }
  HairStyle Done(const char* name) { return {name, b_.Build(), slots_}; }

 private:
  MeshBuilder b_;
  std::vector<HairSlot> slots_;
};

void Ears(StyleBuilder& s) {
  MeshBuilder& b = s.In(HairSlot::Skin);
  // The side factor mirrors both the position and the turn. The centre at 0.225 is just inside the
  // head's radius of 0.23, so the outer half of the ear shows.
  for (float side : {-1.0f, 1.0f})
    Under(b, Place({side * kEarX, kEarY, -0.01f}, {0, side * 20, 0}, {0.6f, 1, 1}), [&] { b.Icosphere(kEarRadius, 0); });
}

// The hair over the top and back of the head, leaving the face free.
void Cap(StyleBuilder& s, float grow = 1.0f, float lift = 0.0f) {
  // The ellipsoid is wider than the head but sits higher and farther back. At grow 1 its half
  // depth is 0.23 * 1.04 * 1.06 = 0.254, so it ends at z 0.219 while the head reaches 0.24: the
  // face comes through in front, and the crown stays covered.
  MeshBuilder& b = s.In(HairSlot::Hair);
  Under(b, Place({0, kHeadCentreY + 0.05f + lift, -0.035f}, {}, Vec3{1.06f, 0.88f, 1.06f} * grow),
        [&] { b.Icosphere(kHeadRadius * 1.04f, 1); });
}

HairStyle Bowl() {
  StyleBuilder s({HairSlot::Hair, HairSlot::Skin});
  Cap(s);
  MeshBuilder& b = s.In(HairSlot::Hair);
  Under(b, Place({0, kHeadCentreY + 0.12f, 0.17f}, {-20, 0, 0}), [&] { b.Box({0.38f, 0.09f, 0.1f}); });
  Ears(s);
  return s.Done("Bowl");
}

HairStyle Topknot() {
  StyleBuilder s({HairSlot::Skin, HairSlot::Hair, HairSlot::Bone});
  Cap(s, 0.97f);
  MeshBuilder& b = s.In(HairSlot::Hair);
  Under(b, Place({0, kHeadCentreY + 0.28f, -0.04f}), [&] { b.Icosphere(0.1f, 1); });
  // The cylinder stands along y until the 90 degree roll lays it across the knot. It is 0.34 long
  // against a knot 0.2 wide, so about 0.07 shows at either end.
  MeshBuilder& pin = s.In(HairSlot::Bone);
  Under(pin, Place({0, kHeadCentreY + 0.29f, -0.04f}, {0, 30, 90}), [&] { pin.Cylinder(0.018f, 0.34f, 5); });
  Ears(s);
  return s.Done("Topknot");
}

HairStyle Spiky() {
  StyleBuilder s({HairSlot::Hair, HairSlot::Skin});
  Cap(s, 0.98f);
  MeshBuilder& b = s.In(HairSlot::Hair);
  // Each row is a pitch and a yaw: one upright spike, a ring of five spaced 72 degrees apart, and
  // one leaning farther out. With the 36 degrees added below, the last points to 216, midway
  // between ring spikes at 180 and 252.
  const float tilts[7][2] = {{0, 0}, {28, 0}, {28, 72}, {28, 144}, {28, 216}, {28, 288}, {50, 180}};
  for (const auto& t : tilts)
    Under(b, Place({0, kHeadCentreY + 0.12f, -0.04f}, {t[0], t[1] + 36, 0}),
          [&] { Under(b, Place({0, 0.14f, 0}), [&] { b.Cone(0.07f, 0.2f, 4); }); });
  Ears(s);
  return s.Done("Spiky");
}

HairStyle Long() {
  StyleBuilder s({HairSlot::Hair, HairSlot::Skin});
  Cap(s);
  MeshBuilder& b = s.In(HairSlot::Hair);
  // Centred at y 0.12 and 0.5 tall, the slab hangs to about -0.13, below the neck joint.
  Under(b, Place({0, kHeadCentreY - 0.1f, -0.15f}, {8, 0, 0}), [&] { b.RoundedBox({0.46f, 0.5f, 0.14f}, 0.05f, 1); });
  for (float side : {-1.0f, 1.0f})
    Under(b, Place({side * 0.2f, kHeadCentreY - 0.06f, 0.02f}), [&] { b.RoundedBox({0.08f, 0.36f, 0.12f}, 0.03f, 1); });
  Ears(s);
  return s.Done("Long");
}

HairStyle Ponytail() {
  StyleBuilder s({HairSlot::Skin, HairSlot::Hair});
  Cap(s, 0.98f);
  MeshBuilder& b = s.In(HairSlot::Hair);
  // The tilt is applied at the root and the capsule hangs 0.16 below it, so a new angle swings the
  // tail from where it is tied instead of turning it about its middle.
  Under(b, Place({0, kHeadCentreY + 0.1f, -0.25f}, {-35, 0, 0}),
        [&] { Under(b, Place({0, -0.16f, 0}), [&] { b.Capsule(0.07f, 0.38f, 6, 2, false); }); });
  Under(b, Place({0, kHeadCentreY + 0.12f, -0.24f}, {55, 0, 0}), [&] { b.Cylinder(0.06f, 0.06f, 6); });
  Ears(s);
  return s.Done("Ponytail");
}

HairStyle Mohawk() {
  StyleBuilder s({HairSlot::Hair, HairSlot::Skin});
  MeshBuilder& b = s.In(HairSlot::Hair);
  // Five plates follow the skull from 50 degrees behind the crown to 50 in front. Each is pitched
  // by its own arc angle, so it stands straight out from the head. The second and third are
  // taller, 0.18 against 0.13. Lifting a plate by 0.35 of its height leaves 0.15 of it sunk in the
  // scalp, which hides the joint.
  for (int k = 0; k < 5; ++k) {
    float a = (-50 + 25 * k) * pel::kDeg2Rad;
    Vec3 p{0, kHeadCentreY + std::cos(a) * kHeadRadius, kHeadCentreZ + std::sin(a) * kHeadRadius};
    float h = 0.13f + 0.05f * (k == 1 || k == 2 ? 1 : 0);
    Under(b, Place(p, {-50 + 25.0f * k, 0, 0}), [&] { Under(b, Place({0, h * 0.35f, 0}), [&] { b.Box({0.07f, h, 0.1f}); }); });
  }
  Ears(s);
  return s.Done("Mohawk");
}

HairStyle TwinBuns() {
  StyleBuilder s({HairSlot::Hair, HairSlot::Skin});
  Cap(s);
  MeshBuilder& b = s.In(HairSlot::Hair);
  for (float side : {-1.0f, 1.0f})
    Under(b, Place({side * 0.17f, kHeadCentreY + 0.2f, -0.05f}), [&] { b.Icosphere(0.095f, 1); });
  Ears(s);
  return s.Done("TwinBuns");
}

HairStyle Wild() {
  StyleBuilder s({HairSlot::Hair, HairSlot::Skin});
  MeshBuilder& b = s.In(HairSlot::Hair);
  b.SetJitter(0.08f, 7);
  Under(b, Place({0, kHeadCentreY + 0.1f, -0.1f}, {0, 18, 0}, {1.12f, 0.95f, 1.0f}), [&] { b.Icosphere(0.29f, 1); });
  for (int k = 0; k < 5; ++k) {
    float a = k * 72 * pel::kDeg2Rad;
    Under(b, Place({std::cos(a) * 0.22f, kHeadCentreY + 0.22f + 0.05f * (k % 2), -0.1f + std::sin(a) * 0.16f}),
          [&] { b.Icosphere(0.11f, 0); });
  }
  // Jitter is a setting of the shared builder and would carry over to the ears.
  b.SetJitter(0);
  Ears(s);
  return s.Done("Wild");
}

HairStyle Braids() {
  StyleBuilder s({HairSlot::Hair, HairSlot::Feather, HairSlot::Skin});
  Cap(s);
  MeshBuilder& b = s.In(HairSlot::Hair);
  // Beads drop 0.085 at a time while their radius shrinks from 0.052 to 0.04. Neighbouring radii
  // add up to more than the step, so the braid has no gaps.
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < 4; ++k)
      Under(b, Place({side * 0.21f, kHeadCentreY - 0.04f - 0.085f * k, 0.03f}), [&] { b.Icosphere(0.052f - 0.004f * k, 0); });
  // The inner offset equals the sphere's radius, so the feather's lower end stays at the pivot
  // when its tilt is changed.
  MeshBuilder& f = s.In(HairSlot::Feather);
  Under(f, Place({-0.16f, kHeadCentreY + 0.2f, -0.14f}, {-25, 0, -20}, {0.35f, 1, 0.12f}),
        [&] { Under(f, Place({0, 0.14f, 0}), [&] { f.Icosphere(0.14f, 0); }); });
  Ears(s);
  return s.Done("Braids");
}

HairStyle BaldBeard() {
  StyleBuilder s({HairSlot::Skin, HairSlot::Hair});
  // A bare scalp, a touch larger than the head so it reads as its own shape.
  MeshBuilder& scalp = s.In(HairSlot::Skin);
  Under(scalp, Place({0, kHeadCentreY + 0.03f, kHeadCentreZ - 0.01f}, {}, {1, 0.95f, 1}),
        [&] { scalp.Icosphere(kHeadRadius * 1.015f, 1); });
  MeshBuilder& b = s.In(HairSlot::Hair);
  Under(b, Place({0, kHeadCentreY - 0.11f, 0.11f}, {15, 0, 0}, {1.15f, 0.9f, 0.8f}), [&] { b.Icosphere(0.17f, 1); });
  for (float side : {-1.0f, 1.0f})
    Under(b, Place({side * 0.085f, kHeadCentreY + 0.085f, 0.215f}, {0, 0, side * 10}), [&] { b.Box({0.1f, 0.035f, 0.04f}); });
  Ears(s);
  return s.Done("BaldBeard");
}

}  // namespace

// The order here is the index of a style in the array. The count must match kHairStyles: with too
// few entries the rest would compile as empty styles with a null name.
std::array<HairStyle, kHairStyles> BuildHairStyles() {
  return {Bowl(), Topknot(), Spiky(), Long(), Ponytail(), Mohawk(), TwinBuns(), Wild(), Braids(), BaldBeard()};
}

}  // namespace scene
