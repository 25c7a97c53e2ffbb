/*
 * Builds live objects from scene and template JSON. Build creates the hierarchy under roots that
 * are held inactive, recursing through children and nested templates, and resolves references
 * last, when the ids are known. Errors collect in the builder's read context, and a failed build
 * destroys what it made. After a successful one, Activate gives the roots their wanted active
 * state. The template stack and the object budget are thread-local because nested templates are
 * built by further SceneBuilders that must share them.
 */
#include "engine/scene/scene_builder.h"

#include <algorithm>

#include "engine/loop/runtime.h"
#include "engine/object/transform.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/template_asset.h"

namespace engine {
namespace {

// Templates being built on this thread, to refuse a template that contains itself.
thread_local std::vector<std::string> gTemplateStack;

// Up to 32 templates may be open inside one another; a 33rd is refused with the same error as a
// cycle.
constexpr int kMaxInstanceDepth = 32;

// Objects one build (a scene or template with every template inside it) may make: far above
// any room, far below what templates holding two copies of the next can reach (2^32 objects
// from a few kilobytes of files).
constexpr std::size_t kMaxObjectsPerBuild = 100'000;

// The count of the outermost build running on this thread, shared with the builds nested in it.
struct ObjectBudget {
  // Depth of nested Build calls on this thread, 0 between builds.
  int builds = 0;
  std::size_t objects = 0;
  // Stays set once the limit is passed. The building loops stop on it, and each enclosing Build
  // fails because of it.
  bool exceeded = false;
};
thread_local ObjectBudget gBudget;

// Counts the builds in progress; the outermost starts a fresh count.
class BudgetScope {
 public:
  BudgetScope() {
    // The old value is 0 just for the outermost build. The reset writes builds as 1, not 0, so
    // that this scope stays counted and its destructor brings the depth back to 0.
    if (gBudget.builds++ == 0) gBudget = {1, 0, false};
  }
  ~BudgetScope() { --gBudget.builds; }
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;
  bool outermost() const { return gBudget.builds == 1; }
};

// Makes the label used in errors, such as object "Room/Door" (id 7). An id that is not an integer
// is left out here and reported by ClaimId.
std::string ObjectScope(const std::string& path, const Json& object) {
  std::string scope = "object \"" + path + "\"";
  if (object.is_object()) {
    auto it = object.find("id");
    if (it != object.end() && it->is_number_integer()) scope += " (id " + std::to_string(it->get<std::int64_t>()) + ")";
  }
  return scope;
}

// A name of the wrong type gives the fallback here, so the object still has a path for errors;
// ReadObjectHeader reports the bad value.
std::string NameOf(const Json& object, const std::string& fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find("name");
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

SceneBuilder::SceneBuilder(std::string file) : ctx_(std::move(file)) {}

SceneBuilder::~SceneBuilder() = default;

// Knows the ids of this builder's own file. Ids inside a template stay in the nested builder's
// map, so two instances of one template do not clash.
Object* SceneBuilder::FindById(std::int64_t id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

bool SceneBuilder::Build(const Json& document, Transform* parent) {
  const BudgetScope budget;
  if (!document.is_object()) {
    ctx_.Fail({}, {}, "expected an object with \"type\" and \"objects\"");
    return false;
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "type" && it.key() != "objects") ctx_.Fail({}, it.key(), "unknown field");
  }
  const Json* objects = nullptr;
  if (auto it = document.find("objects"); it != document.end()) objects = &*it;
  if (objects == nullptr || !objects->is_array()) {
    ctx_.Fail({}, "objects", "expected an array of objects");
    return false;
  }
  // A bad object does not end the loop, so one build can report errors from several objects;
  // running out of budget does end it.
  for (std::size_t i = 0; i < objects->size() && !gBudget.exceeded; ++i) {
    BuildObject((*objects)[i], parent, "", true);
  }
  // One error for the whole build, from the outermost file; the nested ones add none.
  if (gBudget.exceeded && budget.outermost()) {
    ctx_.Fail({}, {}, "makes more than " + std::to_string(kMaxObjectsPerBuild) +
                          " objects (do templates hold copies of each other?); nothing is built");
  }
  // References may point forward to objects built later, so they wait for the whole tree. After an
  // error they are skipped, because objects that were not built would show up as dangling ids. The
  // failure test is repeated below since resolving can fail too.
  if (!ctx_.failed() && !gBudget.exceeded) ResolveReferences();
  if (ctx_.failed() || gBudget.exceeded) {
    DestroyBuilt();
    return false;
  }
  return true;
}

// Empties held_ before activating, so a second call does nothing, and passes the roots on in one
// call rather than one by one.
void SceneBuilder::Activate() {
  std::vector<std::pair<GameObject*, bool>> roots;
  for (const Held& h : held_) roots.emplace_back(h.root, h.active);
  held_.clear();
  if (!roots.empty()) Runtime::Current().ActivateBuilt(roots);
}

void SceneBuilder::DestroyBuilt() {
  for (GameObject* g : roots_) Object::Destroy(g);
  roots_.clear();
  held_.clear();
  // The map holds raw pointers into the objects just destroyed, so it must not outlive them.
  ids_.clear();
}

// Objects and components share one id space per file. A missing id is fine, a negative one is an
// error, and on a duplicate the first owner keeps the id.
void SceneBuilder::ClaimId(const Json& object, Object* target, const std::string& scope) {
  auto it = object.find("id");
  if (it == object.end()) return;
  std::int64_t id = 0;
  std::string why;
  if (!ReadJsonInteger(*it, 0, std::numeric_limits<std::int64_t>::max(), id, &why)) {
    ctx_.Fail(scope, "id", why);
    return;
  }
  if (!ids_.emplace(id, target).second) ctx_.Fail(scope, "id", "the id " + std::to_string(id) + " is used twice");
}

GameObject* SceneBuilder::BuildObject(const Json& object, Transform* parent, const std::string& parentPath,
                                      bool isRoot) {
  const std::string name = NameOf(object, "GameObject");
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  const std::string scope = ObjectScope(path, object);
  if (!object.is_object()) {
    ctx_.Fail(scope, {}, "expected an object");
    return nullptr;
  }
  // Goes before the budget count: the instance adds no object of its own, and the template's root
  // is counted by the nested build.
  if (object.contains("template")) return BuildInstance(object, parent, parentPath, isRoot);
  if (gBudget.exceeded) return nullptr;
  // Counted before creation, so object 100,000 is still made and the next one is refused before it
  // exists.
  if (++gBudget.objects > kMaxObjectsPerBuild) {
    gBudget.exceeded = true;
    return nullptr;
  }

  GameObject* g = GameObject::Create(name, parent);
  // Must happen before components are added, so that they do not wake half-filled. Children need
  // no such hold: their root is inactive, so their own flags can be set directly.
  if (isRoot) {
    g->SetActive(false);  // held until Activate
    roots_.push_back(g);
  }
  ClaimId(object, g, scope);
  const bool active = ReadObjectHeader(object, *g, scope, HeaderMode::Object);
  if (isRoot) {
    held_.push_back({g, active});
  } else {
    g->SetActive(active);
  }
  if (auto it = object.find("components"); it != object.end()) BuildComponents(*it, *g, scope);
  if (auto it = object.find("children"); it != object.end()) {
    if (!it->is_array()) {
      ctx_.Fail(scope, "children", "expected an array of objects");
    } else {
      for (const Json& child : *it) {
        if (gBudget.exceeded) break;
        BuildObject(child, g->transform(), path, false);
      }
    }
  }
  return g;
}

// Reads the object's own keys; returns its active flag. Unknown keys are errors.
bool SceneBuilder::ReadObjectHeader(const Json& object, GameObject& g, const std::string& scope,
                                    HeaderMode mode) {
  bool active = true;  // the file default; the object itself may be held inactive
  // Starting from the current transform lets a template instance or override that gives just
  // "position" keep the template's rotation and scale.
  Vector3 position = g.transform()->localPosition();
  Quaternion rotation = g.transform()->localRotation();
  Vector3 scale = g.transform()->localScale();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    std::string why;
    if (key == "id" || key == "components" || key == "children" || key == "template" || key == "overrides") {
      // The callers handle these keys; this decides whether the mode admits them. A plain object
      // takes id, components and children, an instance root takes id, template and overrides, and
      // an override takes none.
      const bool taken = mode == HeaderMode::Object ? key != "template" && key != "overrides"
                         : mode == HeaderMode::InstanceRoot ? key == "id" || key == "template" || key == "overrides"
                                                            : false;
      if (!taken) ctx_.Fail(scope, key, mode == HeaderMode::InstanceRoot ? "a template instance cannot add " + key
                                                                         : std::string("unknown field"));
    } else if (key == "name") {
      std::string name;
      if (!ReadJsonValue(v, name, &why)) ctx_.Fail(scope, key, why);
      else g.SetName(name);
    } else if (key == "active") {
      if (!ReadJsonValue(v, active, &why)) ctx_.Fail(scope, key, why);
    } else if (key == "layer") {
      // A name is looked up in LayerMask's current table, so the project settings must be applied
      // before a scene can use the layer names they add.
      std::int64_t layer = 0;
      if (v.is_string()) {
        layer = LayerMask::NameToLayer(v.get<std::string>());
        if (layer < 0) ctx_.Fail(scope, key, "unknown layer \"" + v.get<std::string>() + "\"");
        else g.SetLayer(static_cast<int>(layer));
      } else if (!ReadJsonInteger(v, 0, 31, layer, &why)) {
        ctx_.Fail(scope, key, "expected a layer number 0..31 or a layer name");
      } else {
        g.SetLayer(static_cast<int>(layer));
      }
    } else if (key == "tag") {
      std::string tag;
      if (!ReadJsonValue(v, tag, &why)) ctx_.Fail(scope, key, why);
      else if (!ProjectSettings::IsKnownTag(tag)) ctx_.Fail(scope, key, "unknown tag \"" + tag + "\"");
      else g.SetTag(tag);
    } else if (key == "position") {
      if (!ReadJsonValue(v, position, &why)) ctx_.Fail(scope, key, why);
    } else if (key == "rotation") {
      if (!ReadJsonValue(v, rotation, &why)) ctx_.Fail(scope, key, why);
    } else if (key == "scale") {
      if (!ReadJsonValue(v, scale, &why)) ctx_.Fail(scope, key, why);
    } else {
      ctx_.Fail(scope, key, "unknown field");
    }
  }
  // Written after the loop, so the order of keys in the file does not matter.
  g.transform()->SetLocalPositionAndRotation(position, rotation);
  g.transform()->SetLocalScale(scale);
  return active;
}

// A bad entry is reported and skipped, so the remaining components are still checked. Errors name
// the entry by its index until its type name is known.
void SceneBuilder::BuildComponents(const Json& list, GameObject& g, const std::string& scope) {
  if (!list.is_array()) {
    ctx_.Fail(scope, "components", "expected an array of components");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    const std::string where = scope + ", component " + std::to_string(i);
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx_.Fail(where, {}, "expected {\"type\": \"RegisteredName\", ...}");
      continue;
    }
    const std::string typeName = c["type"].get<std::string>();
    const std::string componentScope = scope + ", component " + typeName;
    if (typeName == "Transform") {
      ctx_.Fail(componentScope, {}, "the transform is set by the object's position, rotation and scale");
      continue;
    }
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (type == nullptr) {
      ctx_.Fail(componentScope, "type", "unknown component type \"" + typeName + "\"");
      continue;
    }
    Component* component = type->add(g);
    ClaimId(c, component, componentScope);
    if (auto it = c.find("enabled"); it != c.end()) {
      bool enabled = true;
      std::string why;
      // The enabled flag belongs to Behaviour, so on another component even "enabled": true is an
      // error.
      auto* b = dynamic_cast<Behaviour*>(component);
      if (!ReadJsonValue(*it, enabled, &why)) ctx_.Fail(componentScope, "enabled", why);
      else if (b == nullptr) ctx_.Fail(componentScope, "enabled", "this component cannot be disabled");
      else b->SetEnabled(enabled);
    }
    type->read(*component, c, ctx_, componentScope);
  }
}

// Builds the template with a builder of its own, then takes over the one root it made and applies
// the instance's header and overrides on top. The template's internal ids stay with the inner
// builder; the id written on the instance is claimed in this one.
GameObject* SceneBuilder::BuildInstance(const Json& object, Transform* parent, const std::string& parentPath,
                                        bool isRoot) {
  const std::string name = NameOf(object, "instance");
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  const std::string scope = ObjectScope(path, object);
  const Json& templatePath = object["template"];
  if (!templatePath.is_string()) {
    ctx_.Fail(scope, "template", "expected a template asset path");
    return nullptr;
  }
  const std::string file = templatePath.get<std::string>();
  // If A holds B and B holds A, the stack is [A, B] when A comes up again, and the search finds
  // it.
  if (std::find(gTemplateStack.begin(), gTemplateStack.end(), file) != gTemplateStack.end() ||
      gTemplateStack.size() >= kMaxInstanceDepth) {
    ctx_.Fail(scope, "template", "the template '" + file + "' contains itself");
    return nullptr;
  }
  Asset* asset = ctx_.LoadAsset(file, Template::StaticType(), scope, "template");
  if (asset == nullptr) return nullptr;
  const auto* tmpl = static_cast<const Template*>(asset);

  SceneBuilder inner(file);
  gTemplateStack.push_back(file);
  const bool built = inner.Build(tmpl->document(), parent);
  // Popped before the result is looked at, so a failed build leaves the stack balanced as well.
  gTemplateStack.pop_back();
  // The inner errors are repeated under this instance's scope. When the budget ran out there may
  // be none to copy, and the outermost Build reports that case.
  if (!built) {
    for (const std::string& e : inner.errors()) ctx_.Fail(scope, "template", e);
    return nullptr;
  }
  // ParseTemplate admits exactly one root, and a successful Build has created and held it, so both
  // front() calls have an element. The flag must be read before the lists are emptied.
  GameObject* root = inner.roots_.front();
  const bool templateActive = inner.held_.front().active;
  inner.held_.clear();
  inner.roots_.clear();  // ours now

  // A nested instance is not listed: it hangs under its parent, which belongs to a root already
  // recorded.
  if (isRoot) roots_.push_back(root);
  ClaimId(object, root, scope);
  const bool active = ReadObjectHeader(object, *root, scope, HeaderMode::InstanceRoot);
  // ReadObjectHeader returns true when "active" is absent, so the key itself is tested. A template
  // root saved as inactive thus stays inactive unless the instance, or an override of the root,
  // says otherwise.
  bool finalActive = object.contains("active") ? active : templateActive;
  if (auto it = object.find("overrides"); it != object.end()) {
    ApplyOverrides(*it, inner, root, finalActive, scope);
  }
  if (isRoot) {
    held_.push_back({root, finalActive});
  } else {
    root->SetActive(finalActive);  // its parent is held, so nothing wakes yet
  }
  return root;
}

// Edits objects inside a built template, found by the ids of the template's own file. An entry
// without "component" changes the object's header; one with it changes that component's fields.
// Objects within a deeper template are out of reach, except an instance root that was given an id
// in this template. Bad entries are reported and skipped.
void SceneBuilder::ApplyOverrides(const Json& list, SceneBuilder& inner, GameObject* root, bool& rootActive,
                                  const std::string& scope) {
  if (!list.is_array()) {
    ctx_.Fail(scope, "overrides", "expected an array of overrides");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& o = list[i];
    const std::string field = "overrides[" + std::to_string(i) + "]";
    if (!o.is_object() || !o.contains("object")) {
      ctx_.Fail(scope, field, "expected {\"object\": id, ...}");
      continue;
    }
    std::int64_t id = 0;
    std::string why;
    if (!ReadJsonInteger(o["object"], 0, std::numeric_limits<std::int64_t>::max(), id, &why)) {
      ctx_.Fail(scope, field + ".object", why);
      continue;
    }
    // The cast gives null both for an unknown id and for the id of a component, so the two share
    // one error.
    auto* target = dynamic_cast<GameObject*>(inner.FindById(id));
    if (target == nullptr) {
      ctx_.Fail(scope, field + ".object", "the template has no object with id " + std::to_string(id));
      continue;
    }
    const std::string where = scope + ", " + field;
    if (!o.contains("component")) {
      // Works on a copy without "object", which ReadObjectHeader would report as an unknown field.
      Json header = o;
      header.erase("object");
      const bool active = ReadObjectHeader(header, *target, where, HeaderMode::Override);
      // Without the key, the returned true is just a default, and applying it would switch on an
      // object the template left inactive.
      if (!header.contains("active")) continue;
      if (target == root) {
        rootActive = active;  // the root is held: only its flag changes
      } else {
        target->SetActive(active);
      }
      continue;
    }
    if (!o["component"].is_string()) {
      ctx_.Fail(where, "component", "expected a component type name");
      continue;
    }
    const std::string typeName = o["component"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (type == nullptr) {
      ctx_.Fail(where, "component", "unknown component type \"" + typeName + "\"");
      continue;
    }
    std::int64_t index = 0;
    if (o.contains("index") && !ReadJsonInteger(o["index"], 0, 1 << 20, index, &why)) {
      ctx_.Fail(where, "index", why);
      continue;
    }
    Component* component = nullptr;
    std::int64_t seen = 0;
    // The counter moves on type matches alone: with Light, Camera, Light and index 1, the third
    // entry is picked. Afterwards seen is past index, so later matches change nothing.
    for (const auto& c : target->components()) {
      if (c->GetType().IsA(*type->type) && seen++ == index) component = c.get();
    }
    if (component == nullptr) {
      ctx_.Fail(where, "component", "the object has no " + typeName + " #" + std::to_string(index));
      continue;
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
      if (it.key() != "object" && it.key() != "component" && it.key() != "index" && it.key() != "fields") {
        ctx_.Fail(where, it.key(), "unknown field");
      }
    }
    // Read with this builder's context, so object references in override fields are resolved
    // against ids of the enclosing file, not those of the template.
    if (auto it = o.find("fields"); it != o.end()) {
      type->read(*component, *it, ctx_, where + ", component " + typeName);
    }
  }
}

Object* SceneBuilder::ResolveOne(const PendingReference& ref, std::string* why) const {
  Object* o = FindById(ref.id);
  if (o == nullptr) {
    *why = "dangling reference: no object or component has id " + std::to_string(ref.id);
    return nullptr;
  }
  // Without a type the id may name an object or a component and is returned as it is. With a type
  // the id must name an object, and the index picks among its matching components, counted from 0.
  if (ref.typeName.empty()) return o;
  auto* g = dynamic_cast<GameObject*>(o);
  if (g == nullptr) {
    *why = "id " + std::to_string(ref.id) + " is a component; \"type\" needs an object id";
    return nullptr;
  }
  const TypeInfo* type = nullptr;
  if (ref.typeName == "Transform") {
    type = &Transform::StaticType();
  } else if (const ComponentType* t = ComponentRegistry::Find(ref.typeName)) {
    type = t->type;
  } else {
    *why = "unknown component type \"" + ref.typeName + "\"";
    return nullptr;
  }
  int seen = 0;
  for (const auto& c : g->components()) {
    if (c->GetType().IsA(*type) && seen++ == ref.index) return c.get();
  }
  *why = "object id " + std::to_string(ref.id) + " has no " + ref.typeName + " #" + std::to_string(ref.index);
  return nullptr;
}

void SceneBuilder::ResolveReferences() {
  for (const PendingReference& ref : ctx_.pending()) {
    std::string why;
    Object* o = ResolveOne(ref, &why);
    // An empty message means success. The assign step can also refuse the object it is given, and
    // its message is then reported like a failed lookup.
    if (o != nullptr) why = ref.assign(o);
    if (!why.empty()) ctx_.Fail(ref.scope, ref.field, why);
  }
  ctx_.pending().clear();
}

}  // namespace engine
