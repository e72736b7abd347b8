/*
 * Turns a JSON document into an animation clip and plays clips onto scene objects. FromDocument
 * checks the document, BuildCurve fills in tangents, and AddCurve stores each curve under the
 * channel or component field that ParseProperty finds for it. For playback, a ClipSampler looks up
 * target objects and components once in its constructor and keeps indexes into the clip's curve
 * list; Apply then evaluates those curves at a given time and writes the results. Component fields
 * are set through the reflection readers, both when DetectKind probes them and when ApplyField
 * writes them. Apply does not wrap time itself, so callers pass it through WrapTime first, as
 * Sample does.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Json.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Field writes go through the reflection readers, which want a context; curves only ever
// hand them plain numbers and booleans.
class CurveContext final : public LoadContext {
public:
    CurveContext() : LoadContext("animation curve") {}
    // There is no value to return here, so this relies on Fail leaving by an exception.
    SceneObject* ResolveObject(const JsonValue& at) override { Fail(at, "animation curves cannot set references"); }
};

struct Channel {
    const char* name;
    AnimatedChannel channel;
};
// Matches property names to channels. Apply indexes a track's channels with the literals 0 to 8,
// so the enum has to number position, rotation and scale x/y/z in exactly this order.
constexpr Channel CHANNELS[] = {
    {"position.x", AnimatedChannel::PositionX}, {"position.y", AnimatedChannel::PositionY}, {"position.z", AnimatedChannel::PositionZ},
    {"rotation.x", AnimatedChannel::RotationX}, {"rotation.y", AnimatedChannel::RotationY}, {"rotation.z", AnimatedChannel::RotationZ},
    {"scale.x", AnimatedChannel::ScaleX},       {"scale.y", AnimatedChannel::ScaleY},       {"scale.z", AnimatedChannel::ScaleZ},
    {"active", AnimatedChannel::Active},
};

// Probes how a field takes values: true/false, whole numbers, or any number. Leaves the
// component's value as it was.
AnimatedFieldKind DetectKind(const FieldInfo& field, Component& component) {
    CurveContext ctx;
    // In FieldInfo, write turns the component's value into JSON and read sets the component from
    // JSON. The current value therefore serves both to tell booleans from numbers and to restore
    // the field afterwards.
    const JsonValue original = field.write(component);
    if (original.IsBool()) return AnimatedFieldKind::Bool;
    if (!original.IsNumber()) return AnimatedFieldKind::Unknown;
    AnimatedFieldKind kind = AnimatedFieldKind::Float;
    try {
        // A whole-number field gives itself away by refusing 0.5 with an exception; a field that
        // accepts it counts as Float.
        field.read(component, JsonValue::MakeNumber(0.5), ctx);
    } catch (const std::exception&) {
        kind = AnimatedFieldKind::Int;
    }
    try {
        field.read(component, original, ctx);
    } catch (const std::exception&) {
    }
    return kind;
}

// Accepts a fixed channel name or "Component.field", and fills the channel, type, field and kind
// of the curve. On failure, out may already be partly filled, so callers drop it.
bool ParseProperty(const std::string& property, ClipCurve& out, std::string& error) {
    for (const Channel& c : CHANNELS) {
        if (property == c.name) {
            out.channel = c.channel;
            return true;
        }
    }
    const size_t dot = property.find('.');
    const std::string head = property.substr(0, dot);
    // The split is at the first dot, so "A.b.c" means field "b.c" of type "A". The transform names
    // are refused here, so that "position.w" gets the list of valid properties and not a complaint
    // about an unknown component type.
    if (dot == std::string::npos || dot == 0 || dot + 1 == property.size() || head == "position" || head == "rotation" || head == "scale") {
        error = "unknown property \"" + property +
                "\" (expected position.x/y/z, rotation.x/y/z, scale.x/y/z, active or Component.field)";
        return false;
    }
    out.channel = AnimatedChannel::Field;
    out.componentType = property.substr(0, dot);
    out.field = property.substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Get().Find(out.componentType);
    if (!type) {
        error = "unknown component type \"" + out.componentType + "\" in \"" + property + "\"";
        return false;
    }
    const FieldInfo* field = type->FindField(out.field);
    if (!field) {
        error = "\"" + out.componentType + "\" has no field \"" + out.field + "\"";
        return false;
    }
    // The probe runs on a throwaway instance, so no component in a scene is touched. A type
    // without create keeps the kind the curve started with; where that is Unknown, ApplyField
    // probes the live component instead.
    if (type->create) {
        std::unique_ptr<Component> probe = type->create();
        out.fieldKind = DetectKind(*field, *probe);
        if (out.fieldKind == AnimatedFieldKind::Unknown) {
            error = "\"" + property + "\" is not a number or true/false field";
            return false;
        }
    }
    return true;
}

// Whole-number fields are not stepped: their curves interpolate and ApplyField rounds the result.
bool IsStepped(const ClipCurve& c) {
    return c.channel == AnimatedChannel::Active || (c.channel == AnimatedChannel::Field && c.fieldKind == AnimatedFieldKind::Bool);
}

// The flag is kept beside the key because a tangent of 0 in the file could not be told from one
// that was left out.
struct ParsedKey {
    CurveKey key;
    bool explicitTangents = false;
};

// Fills in tangents the keys did not give: straight segments, or steps for on/off values.
Curve BuildCurve(std::vector<ParsedKey> keys, bool stepped) {
    // Slopes are taken between neighbours, so the keys must be in time order first. The stable
    // sort keeps keys with equal times in file order, and slope gives 0 for such a pair instead of
    // dividing by zero.
    std::stable_sort(keys.begin(), keys.end(), [](const ParsedKey& a, const ParsedKey& b) { return a.key.time < b.key.time; });
    auto slope = [&](size_t i) {  // of the segment from key i to key i + 1
        const float dt = keys[i + 1].key.time - keys[i].key.time;
        return dt > 0.0f ? (keys[i + 1].key.value - keys[i].key.value) / dt : 0.0f;
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].explicitTangents) continue;
        if (stepped) {
            // With straight segments, an on/off curve going from 1 to 0 would cross the 0.5
            // threshold halfway between its keys and switch too early.
            keys[i].key.inTangent = keys[i].key.outTangent = MathUtil::INF;
            continue;
        }
        const bool hasPrev = i > 0, hasNext = i + 1 < keys.size();
        // For keys (0, 0), (1, 2), (3, 2) the middle key gets in 2 and out 0. The first key has no
        // segment before it and uses 2 for both; the last uses 0 for both. A single key gets 0.
        keys[i].key.inTangent = hasPrev ? slope(i - 1) : (hasNext ? slope(i) : 0.0f);
        keys[i].key.outTangent = hasNext ? slope(i) : keys[i].key.inTangent;
    }
    std::vector<CurveKey> plain;
    plain.reserve(keys.size());
    for (const ParsedKey& k : keys) plain.push_back(k.key);
    return Curve(std::move(plain));
}

// Builds the clip in two passes, top-level properties first and curves second, so the order of
// keys in the file does not matter. The first error ends the load with its position in the text
// and a null result; a half-built clip is never returned.
std::shared_ptr<AnimationClip> FromDocument(const JsonValue& doc, const std::string& file, std::string& error) {
    auto fail = [&](const JsonValue& at, const std::string& message) {
        error = FormatPos(file, at.Pos()) + ": " + message;
        return nullptr;
    };
    if (!doc.IsObject()) return fail(doc, "an animation clip is an object {\"length\", \"wrapMode\", \"curves\"}");
    auto clip = std::make_shared<AnimationClip>();
    // The default name is the file stem, "clips/open.json" giving "open". FromText comes through
    // here too, so a name such as "door.open" is cut to "door" unless the document has its own
    // "name".
    clip->SetName(std::filesystem::path(file).stem().string());
    // Negative means the file gave no length; 0 is a valid length.
    float length = -1.0f;
    for (const auto& [key, value] : doc.Members()) {
        if (key == "name") {
            if (!value.IsString() || value.AsString().empty()) return fail(value, "\"name\": expected a text");
            clip->SetName(value.AsString());
        } else if (key == "length") {
            if (!value.IsNumber() || value.AsNumber() < 0.0) return fail(value, "\"length\": expected seconds, 0 or more");
            length = static_cast<float>(value.AsNumber());
        } else if (key == "wrapMode") {
            const std::string mode = value.IsString() ? value.AsString() : "";
            if (mode == "Once") {
                clip->SetWrapMode(AnimationWrap::Once);
            } else if (mode == "Loop") {
                clip->SetWrapMode(AnimationWrap::Loop);
            } else if (mode == "PingPong") {
                clip->SetWrapMode(AnimationWrap::PingPong);
            } else {
                return fail(value, "\"wrapMode\": expected \"Once\", \"Loop\" or \"PingPong\"");
            }
        } else if (key == "curves") {
            if (!value.IsArray()) return fail(value, "\"curves\": expected a list");
        } else {
            return fail(value, "unknown animation clip property \"" + key + "\" (expected name, length, wrapMode, curves)");
        }
    }
    for (const JsonValue& c : doc.Get("curves").Items()) {
        if (!c.IsObject()) return fail(c, "a curve is {\"path\", \"property\", \"keys\"}");
        for (const auto& [key, value] : c.Members()) {
            if (key != "path" && key != "property" && key != "keys") return fail(value, "unknown curve property \"" + key + "\"");
        }
        const JsonValue& path = c.Get("path");
        const JsonValue& property = c.Get("property");
        const JsonValue& keys = c.Get("keys");
        if (!path.IsNull() && !path.IsString()) return fail(path, "\"path\": expected an object path (\"\" for the object itself)");
        // When the property is missing there is no value to point at, so the error takes the
        // position of the whole curve.
        if (!property.IsString()) return fail(property.IsNull() ? c : property, "a curve needs a \"property\"");
        if (!keys.IsArray() || keys.Size() == 0) return fail(keys.IsNull() ? c : keys, "a curve needs a list of \"keys\"");
        ClipCurve curve;
        curve.path = path.IsString() ? path.AsString() : "";
        curve.property = property.AsString();
        std::string why;
        if (!ParseProperty(curve.property, curve, why)) return fail(property, why);
        std::vector<ParsedKey> parsed;
        for (const JsonValue& k : keys.Items()) {
            if (!k.IsArray() || (k.Size() != 2 && k.Size() != 4)) return fail(k, "expected a key [time, value] or [time, value, inTangent, outTangent]");
            if (!k[0].IsNumber()) return fail(k[0], "expected the key's time in seconds");
            ParsedKey pk;
            pk.key.time = static_cast<float>(k[0].AsNumber());
            if (k[1].IsBool()) {
                pk.key.value = k[1].AsBool() ? 1.0f : 0.0f;
            } else if (k[1].IsNumber()) {
                pk.key.value = static_cast<float>(k[1].AsNumber());
            } else {
                return fail(k[1], "expected the key's value (a number, or true/false)");
            }
            // Checked after narrowing to float: 1e39 is finite as a double but not as a float.
            if (!std::isfinite(pk.key.time) || !std::isfinite(pk.key.value)) return fail(k, "the key is out of range");
            if (k.Size() == 4) {
                if (!k[2].IsNumber() || !k[3].IsNumber()) return fail(k, "expected numbers for the tangents");
                pk.key.inTangent = static_cast<float>(k[2].AsNumber());
                pk.key.outTangent = static_cast<float>(k[3].AsNumber());
                pk.explicitTangents = true;
            }
            parsed.push_back(pk);
        }
        // IsStepped needs the field kind, so ParseProperty has to run before this.
        curve.curve = BuildCurve(std::move(parsed), IsStepped(curve));
        std::string addError;
        // AddCurve parses the property once more, the same text that has just passed above, so its
        // result is not looked at.
        clip->AddCurve(curve.path, curve.property, curve.curve, addError);
    }
    // Has to follow the curves, because AddCurve raises the length to the last key. A given length
    // then wins even when it is shorter: keys up to 2 s with "length" 1.5 make a clip of 1.5 s.
    if (length >= 0.0f) clip->SetLength(length);
    return clip;
}

}  // namespace

// The document is read from file, while contentPath is what error messages show and what the
// default clip name comes from.
std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::filesystem::path& file, const std::string& contentPath, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFileFor(file, contentPath, doc, error)) return nullptr;
    return FromDocument(doc, contentPath, error);
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(std::string_view json, const std::string& name, std::string& error) {
    JsonValue doc;
    if (!ParseJsonFor(json, name, doc, error)) return nullptr;
    return FromDocument(doc, name, error);
}

// On a bad property this returns false and leaves the clip unchanged. New curves go at the end, so
// the indexes held by existing samplers stay right, but those samplers do not play the new curve.
bool AnimationClip::AddCurve(std::string path, std::string property, Curve curve, std::string& error) {
    ClipCurve c;
    if (!ParseProperty(property, c, error)) return false;
    c.path = std::move(path);
    c.property = std::move(property);
    c.curve = std::move(curve);
    // The length only grows here: last keys at 1, 2.5 and 2 s leave it at 2.5.
    if (c.curve.LastKeyTime() > _length) _length = c.curve.LastKeyTime();
    _curves.push_back(std::move(c));
    return true;
}

// Looks up every path and component again on each call; repeated playback of one clip on one
// object is cheaper with a ClipSampler that is kept.
void AnimationClip::Sample(SceneObject& root, float time) const {
    ClipSampler sampler(*this, root);
    sampler.Apply(WrapTime(time, _length, _wrap));
}

float AnimationClip::WrapTime(float time, float length, AnimationWrap wrap) {
    // Written as a negation so that a NaN length also ends here, along with zero and negative
    // ones.
    if (!(length > 0.0f)) return 0.0f;
    switch (wrap) {
        case AnimationWrap::Loop: return MathUtil::Repeat(time, length);
        case AnimationWrap::PingPong: return MathUtil::PingPong(time, length);
        case AnimationWrap::Default:
        case AnimationWrap::Once: break;
    }
    // Default behaves like Once: with length 2, a time of 2.5 holds at 2 and a negative time at 0.
    return MathUtil::Clamp(time, 0.0f, length);
}

// Keeps a plain pointer to the clip, which must outlive the sampler. Targets are looked up only
// here, so objects or components added later are not picked up. A curve without a target is
// skipped and the others still play.
ClipSampler::ClipSampler(const AnimationClip& clip, SceneObject& root, bool reportMissing) : _clip(&clip) {
    const auto& curves = clip.Curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& c = curves[i];
        SceneObject* target = c.path.empty() ? &root : root.Find(c.path);
        if (!target) {
            if (reportMissing)
                Log::Warning("animation \"" + clip.Name() + "\": no object at \"" + c.path + "\" for " + c.property, root.Path());
            continue;
        }
        if (c.channel != AnimatedChannel::Field) {
            // Transform and active curves of one object share a track, which lets Apply write x, y
            // and z together.
            auto it = std::find_if(_objects.begin(), _objects.end(), [&](const ObjectTrack& t) { return t.target.Get() == target; });
            if (it == _objects.end()) {
                _objects.push_back(ObjectTrack{});
                _objects.back().target.Reset(target);
                it = _objects.end() - 1;
            }
            // When two curves drive the same channel of one object, the later one replaces the
            // earlier.
            it->channels[static_cast<int>(c.channel)] = static_cast<int>(i);
            continue;
        }
        const TypeInfo* type = TypeRegistry::Get().Find(c.componentType);
        Component* component = nullptr;
        if (type) {
            for (const auto& owned : target->Components()) {
                // Takes the first component of exactly this type that is not being destroyed; a
                // component of a derived type does not match.
                if (!owned->IsDestroying() && owned->Type() == type) {
                    component = owned.get();
                    break;
                }
            }
        }
        const FieldInfo* field = type ? type->FindField(c.field) : nullptr;
        if (!component || !field) {
            if (reportMissing)
                Log::Warning("animation \"" + clip.Name() + "\": \"" + target->Path() + "\" has no " + c.componentType + " for " + c.property,
                             root.Path());
            continue;
        }
        FieldTrack track;
        track.target.Reset(component);
        track.field = field;
        track.curve = static_cast<int>(i);
        track.kind = c.fieldKind;
        _fields.push_back(track);
    }
}

// Expects time already wrapped into the clip. Targets whose handle has become null are skipped.
// The order is transforms, then component fields, then active states.
void ClipSampler::Apply(float time) {
    if (!_clip) return;
    const auto& curves = _clip->Curves();
    auto value = [&](int index) { return curves[static_cast<size_t>(index)].curve.Evaluate(time); };
    for (const ObjectTrack& track : _objects) {
        SceneObject* o = track.target.Get();
        if (!o) continue;
        Transform& t = o->GetTransform();
        const int* ch = track.channels;
        if (ch[0] >= 0 || ch[1] >= 0 || ch[2] >= 0) {
            Vector3 p = t.LocalPosition();
            if (ch[0] >= 0) p.x = value(ch[0]);
            if (ch[1] >= 0) p.y = value(ch[1]);
            if (ch[2] >= 0) p.z = value(ch[2]);
            t.SetLocalPosition(p);
        }
        // The three angles are gathered before one rotation is built from them. The current angles
        // are read back only when the clip leaves an axis out.
        if (ch[3] >= 0 || ch[4] >= 0 || ch[5] >= 0) {
            // Axes the clip leaves alone keep the object's current angles.
            Vector3 e = (ch[3] >= 0 && ch[4] >= 0 && ch[5] >= 0) ? Vector3::Zero() : t.LocalEulerAngles();
            if (ch[3] >= 0) e.x = value(ch[3]);
            if (ch[4] >= 0) e.y = value(ch[4]);
            if (ch[5] >= 0) e.z = value(ch[5]);
            t.SetLocalRotation(Quaternion::Euler(e));
        }
        if (ch[6] >= 0 || ch[7] >= 0 || ch[8] >= 0) {
            Vector3 s = t.LocalScale();
            if (ch[6] >= 0) s.x = value(ch[6]);
            if (ch[7] >= 0) s.y = value(ch[7]);
            if (ch[8] >= 0) s.z = value(ch[8]);
            t.SetLocalScale(s);
        }
    }
    for (FieldTrack& track : _fields) {
        if (!track.broken) ApplyField(track, value(track.curve));
    }
    // Last, so switching an object off does not cut its other curves short.
    for (const ObjectTrack& track : _objects) {
        SceneObject* o = track.target.Get();
        if (o && track.channels[static_cast<int>(AnimatedChannel::Active)] >= 0) {
            const bool active = value(track.channels[static_cast<int>(AnimatedChannel::Active)]) >= 0.5f;
            // SetActive is called only on a change, not on every sample; a curve value of 0.5 or
            // more means active.
            if (o->ActiveSelf() != active) o->SetActive(active);
        }
    }
}

// Writes one value into a component field. A kind found by probing is stored in the track, so the
// probe is not repeated on the next sample.
void ClipSampler::ApplyField(FieldTrack& track, float v) {
    Component* c = track.target.Get();
    if (!c) return;
    if (track.kind == AnimatedFieldKind::Unknown) {
        track.kind = DetectKind(*track.field, *c);
        if (track.kind == AnimatedFieldKind::Unknown) {
            // A broken track is skipped by Apply from now on, so the warning appears once and not
            // every frame.
            track.broken = true;
            Log::Warning("animation \"" + _clip->Name() + "\": " + track.field->name + " is not a number or true/false field", c->Object().Path());
            return;
        }
    }
    CurveContext ctx;
    try {
        switch (track.kind) {
            case AnimatedFieldKind::Bool: track.field->read(*c, JsonValue::MakeBool(v >= 0.5f), ctx); break;
            // Whole-number fields refuse fractions, so interpolated values are rounded first,
            // halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            case AnimatedFieldKind::Int: track.field->read(*c, JsonValue::MakeNumber(std::round(static_cast<double>(v))), ctx); break;
            default: track.field->read(*c, JsonValue::MakeNumber(static_cast<double>(v)), ctx); break;
        }
    } catch (const std::exception& e) {
        // The reader refused the value. Only this track stops; the clip's other curves go on
        // playing.
        track.broken = true;
        Log::Warning("animation \"" + _clip->Name() + "\": cannot set " + track.field->name + ": " + e.what(), c->Object().Path());
    }
}

}  // namespace engine
