#include "engine/frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/frontend/Shaders.h"
#include "engine/frontend/TextureCache.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/terrain/Terrain.h"

namespace sw::gfx {

namespace {

struct PointCandidate {
    Vec3 pos;
    Vec3 color;
    float range;
    float dist;
};

struct Collector {
    std::vector<DrawItem>& items;
    FrameLighting& light;
    std::vector<PointCandidate> points;
    bool haveSun = false;
    unsigned mask = ~0u; ///< the camera's layers

    bool seen(const SceneObject& o) const { return o.layer() >= 0 && o.layer() < 32 && (mask >> o.layer() & 1u); }

    Color shapeColor(const SceneObject& o, bool trigger) const {
        if (!trigger) return {0.62f, 0.6f, 0.56f, 1.0f};
        if (o.compareTag("water")) return {0.15f, 0.35f, 0.7f, 0.55f};
        if (o.compareTag("parking")) return {0.2f, 0.85f, 0.3f, 0.35f};
        return {0.9f, 0.9f, 0.3f, 0.1f};
    }

    /// Returns whether the subtree draws a Renderer.
    bool walk(const SceneObject& o, const Mat4& parent) {
        if (!o.activeSelf()) return false;
        const Transform& t = o.transform();
        Mat4 m = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
        bool rendered = false;
        for (Renderer* r : o.getComponents<Renderer>()) {
            if (!r->enabled()) continue;
            if (!seen(o)) {
                rendered = true; // drawn for other cameras: no stand-in shapes either
                continue;
            }
            DrawItem it;
            if (!meshKindFromName(r->mesh, it.mesh)) continue;
            it.model = m;
            it.color = r->material.color;
            it.texture = r->material.texture;
            it.texOffset = r->material.textureOffset;
            it.texScale = r->material.textureScale;
            it.translucent = it.color.a < 0.999f;
            it.object = &o;
            items.push_back(std::move(it));
            rendered = true;
        }
        for (Light* l : o.getComponents<Light>()) {
            if (!l->enabled() || l->intensity <= 0) continue;
            Vec3 c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity};
            if (l->type == LightType::Directional) {
                if (!haveSun) {
                    light.sunDir = t.forward().normalized();
                    light.sunColor = c * 0.85f;
                    haveSun = true;
                }
            } else {
                Vec3 p = t.position();
                points.push_back({p, c * 0.08f, std::max(l->range, 0.01f), Vec3::distance(p, light.eye)});
            }
        }
        for (auto& ch : o.children()) rendered |= walk(*ch, m);
        if (!rendered && seen(o)) shapes(o, m);
        return rendered;
    }

    void shapes(const SceneObject& o, const Mat4& m) {
        for (Collider* c : o.getComponents<Collider>()) {
            if (!c->enabled()) continue;
            // Of the trigger volumes only water and parking sites are things a player sees; the
            // rest (rescue points, load volumes) are bookkeeping and only cost blended pixels.
            if (c->isTrigger && !o.compareTag("water") && !o.compareTag("parking")) continue;
            DrawItem it;
            it.object = &o;
            it.color = shapeColor(o, c->isTrigger);
            it.translucent = c->isTrigger;
            it.shape = true;
            it.solidCollider = !c->isTrigger;
            if (auto* b = dynamic_cast<BoxCollider*>(c)) {
                it.mesh = MeshKind::Box;
                it.model = m * Mat4::translation(b->center) * Mat4::scale(b->size);
            } else if (auto* s = dynamic_cast<SphereCollider*>(c)) {
                it.mesh = MeshKind::Sphere;
                it.model = m * Mat4::translation(s->center) * Mat4::scale(Vec3::one() * (2 * s->radius));
            } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
                it.mesh = MeshKind::Cylinder;
                it.model = m * Mat4::translation(cap->center) * Mat4::scale({2 * cap->radius, cap->height, 2 * cap->radius});
            } else {
                continue;
            }
            items.push_back(std::move(it));
        }
        for (WheelPhysics* w : o.getComponents<WheelPhysics>()) {
            if (!w->enabled()) continue;
            Vec3 pos;
            Quat rot;
            w->getWorldPose(pos, rot);
            DrawItem it;
            it.object = &o;
            it.mesh = MeshKind::Cylinder;
            it.color = {0.12f, 0.12f, 0.12f, 1.0f};
            it.texture = "tyre";
            float d = 2 * w->radius;
            it.model = Mat4::trs(pos, rot * Quat::euler(0, 0, 90), {d, 0.45f * d, d});
            items.push_back(std::move(it));
        }
    }
};

} // namespace

SceneRenderer::~SceneRenderer() {
    for (Gpu& g : meshes_) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.ibo) glDeleteBuffers(1, &g.ibo);
    }
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
}

void SceneRenderer::init() {
    for (int p = 0; p < 4; ++p) {
        std::string head = std::string("#version 330 core\n#define TEXTURED ") + (p & 1 ? "1" : "0") + "\n#define FLAT " +
                           (p & 2 ? "1" : "0") + "\n";
        std::string vs = head + shaders::kMeshVsBody, fs = head + shaders::kMeshFsBody;
        mesh_[p].build("mesh", vs.c_str(), fs.c_str());
        GlProgram& m = mesh_[p];
        meshU_[p] = {m.loc("uModel"), m.loc("uNormal"), m.loc("uColor"),
                     m.loc("uTexOffset"), m.loc("uTexScale"), m.loc("uUnlit"),
                     m.loc("uPointCount"), m.loc("uMeshPointPos[0]"), m.loc("uMeshPointColor[0]"),
                     m.loc("uMeshPointInvRange[0]")};
    }
    particles_.build("particles", shaders::kParticleVs, shaders::kParticleFs);
    for (int k = 0; k < 4; ++k) {
        MeshData d = makeMesh(static_cast<MeshKind>(k));
        Gpu& g = meshes_[k];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(float)), d.vertices.data(), GL_STATIC_DRAW);
        for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(static_cast<GLuint>(a));
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<int>(d.indices.size());
    }
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    terrain_.init();
    lines_.init();
}

void SceneRenderer::collect(World& world, std::vector<DrawItem>& items, FrameLighting& light, int cullingMask) {
    items.clear();
    Collector c{items, light, {}, false, static_cast<unsigned>(cullingMask)};
    for (Scene* s : world.loadedScenes())
        for (auto& r : s->roots()) {
            if (r->pendingDestroy()) continue;
            size_t from = items.size();
            // A solid collider under an object that draws meshes is an invisible part of it (the
            // truck's upper walls that hold the load): only a thing made of colliders alone shows them.
            if (c.walk(*r, Mat4{}))
                items.erase(std::remove_if(items.begin() + static_cast<std::ptrdiff_t>(from), items.end(),
                                           [](const DrawItem& d) { return d.solidCollider; }),
                            items.end());
        }
    // The nearest point lights win the few slots the shader has.
    std::sort(c.points.begin(), c.points.end(), [](const PointCandidate& a, const PointCandidate& b) { return a.dist < b.dist; });
    light.pointCount = static_cast<int>(std::min<size_t>(c.points.size(), shaders::kMaxPointLights));
    for (int i = 0; i < light.pointCount; ++i) {
        light.pointPos[i] = c.points[static_cast<size_t>(i)].pos;
        light.pointColor[i] = c.points[static_cast<size_t>(i)].color;
        light.pointRange[i] = c.points[static_cast<size_t>(i)].range;
    }
}

namespace {

Vec3 column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

/// The inverse transpose of the model's upper 3x3, for normals: the same as the shader's
/// transpose(inverse(mat3(uModel))), once per object instead of once per vertex.
void normalMatrix(const Mat4& m, float out[9]) {
    Vec3 a0 = column(m, 0), a1 = column(m, 1), a2 = column(m, 2);
    Vec3 c0 = Vec3::cross(a1, a2), c1 = Vec3::cross(a2, a0), c2 = Vec3::cross(a0, a1);
    float det = Vec3::dot(a0, c0);
    float k = std::fabs(det) > 1e-30f ? 1.0f / det : 1.0f;
    const Vec3 cols[3] = {c0 * k, c1 * k, c2 * k};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = cols[c].x;
        out[c * 3 + 1] = cols[c].y;
        out[c * 3 + 2] = cols[c].z;
    }
}

/// Whether a light at `p` with range `range` can reach the unit mesh (inside the cube of side 1
/// at the origin) placed by `m`: the distance to the box when its axes are square to each other,
/// else to a sphere around it.
bool reaches(const Mat4& m, Vec3 p, float range) {
    Vec3 a[3] = {column(m, 0), column(m, 1), column(m, 2)};
    float len[3] = {a[0].length(), a[1].length(), a[2].length()};
    Vec3 d = p - m.point({0, 0, 0});
    bool square = len[0] > 1e-6f && len[1] > 1e-6f && len[2] > 1e-6f;
    for (int i = 0; i < 3 && square; ++i) {
        int j = (i + 1) % 3;
        square = std::fabs(Vec3::dot(a[i], a[j])) <= 1e-4f * len[i] * len[j];
    }
    if (!square) {
        float reach = range + 0.5f * (len[0] + len[1] + len[2]);
        return d.sqrLength() < reach * reach;
    }
    float out2 = 0;
    for (int k = 0; k < 3; ++k) {
        float t = std::fabs(Vec3::dot(d, a[k])) / len[k] - 0.5f * len[k];
        if (t > 0) out2 += t * t;
    }
    return out2 < range * range;
}

} // namespace

void SceneRenderer::applyPointLights(const DrawItem& it, const MeshUniforms& u) {
    // A light adds nothing beyond its range, so one that cannot reach the item is left out:
    // the same pixels, and the shader's light loop ends sooner.
    Vec3 pos[shaders::kMaxPointLights], color[shaders::kMaxPointLights];
    float invRange[shaders::kMaxPointLights];
    int n = 0;
    if (!(it.shape && it.translucent))
        for (int i = 0; i < light_.pointCount; ++i) {
            if (!reaches(it.model, light_.pointPos[i], light_.pointRange[i])) continue;
            pos[n] = light_.pointPos[i];
            color[n] = light_.pointColor[i];
            invRange[n] = 1.0f / light_.pointRange[i];
            ++n;
        }
    glUniform1i(u.pointCount, n);
    if (n == 0) return;
    glUniform3fv(u.pointPos, n, &pos[0].x);
    glUniform3fv(u.pointColor, n, &color[0].x);
    glUniform1fv(u.pointInvRange, n, invRange);
}

bool SceneRenderer::outsideView(const Mat4& mvp) { return mvp.boxOutsideView({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); }

void SceneRenderer::drawItems(bool translucent, const Mat4& viewProj) {
    // In the scene's order: of two faces at the same depth (a rim in its tyre) the later one shows.
    const GLuint white = textures_.white();
    pass_.clear();
    for (const DrawItem& it : items_) {
        if (it.translucent != translucent) continue;
        // Every built-in mesh fits the unit cube about its centre: an item whose cube lies beyond
        // one side of the view costs a draw call and its vertices for nothing (most of the site
        // is outside the minimap's few metres).
        if (outsideView(viewProj * it.model)) continue;
        GLuint tex = white;
        if (!it.texture.empty())
            if (const GpuTexture& t = textures_.get(it.texture); t.id) tex = t.id;
        pass_.push_back({&it, tex});
    }
    if (pass_.empty()) return;
    for (int p = 0; p < 4; ++p) {
        mesh_[p].use();
        mesh_[p].set("uViewProj", viewProj);
        light_.apply(mesh_[p]);
        mesh_[p].set("uTex", 0);
    }
    glActiveTexture(GL_TEXTURE0);
    GLuint boundTex = 0;
    int boundMesh = -1, program = -1;
    bool culling = false;
    glDisable(GL_CULL_FACE);
    for (const PassItem& o : pass_) {
        const DrawItem& it = *o.item;
        int want = (o.texture != white ? 1 : 0) + (it.mesh == MeshKind::Box || it.mesh == MeshKind::Plane ? 2 : 0);
        if (want != program) {
            mesh_[want].use();
            program = want;
        }
        const MeshUniforms& u = meshU_[program];
        if ((program & 1) && o.texture != boundTex) {
            glBindTexture(GL_TEXTURE_2D, o.texture);
            boundTex = o.texture;
        }
        float normal[9];
        normalMatrix(it.model, normal);
        glUniformMatrix4fv(u.model, 1, GL_FALSE, it.model.m);
        glUniformMatrix3fv(u.normal, 1, GL_FALSE, normal);
        glUniform4f(u.color, it.color.r, it.color.g, it.color.b, it.color.a);
        glUniform2f(u.texOffset, it.texOffset.x, it.texOffset.y);
        glUniform2f(u.texScale, it.texScale.x, it.texScale.y);
        // Trigger volumes are markers: flat colour, and cheap where they cover the screen.
        glUniform1i(u.unlit, it.shape && it.translucent ? 1 : 0);
        applyPointLights(it, u);
        // A see-through box shows its near faces only: half the blending over big trigger volumes.
        bool cull = translucent && it.mesh == MeshKind::Box;
        if (cull != culling) {
            if (cull) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            } else {
                glDisable(GL_CULL_FACE);
            }
            culling = cull;
        }
        int k = static_cast<int>(it.mesh);
        const Gpu& g = meshes_[k];
        if (k != boundMesh) {
            glBindVertexArray(g.vao);
            boundMesh = k;
        }
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        triangles_ += g.indexCount / 3;
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void SceneRenderer::drawParticles(World& world, const Mat4& viewProj, const CameraView& view, int height) {
    particleScratch_.clear();
    for (ParticleSystem* ps : world.findObjectsOfType<ParticleSystem>()) {
        if (!ps->enabled()) continue;
        for (const Particle& p : ps->particles()) {
            float fade = p.lifetime > 0 ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            particleScratch_.insert(particleScratch_.end(), {p.position.x, p.position.y, p.position.z, p.color.r, p.color.g,
                                                             p.color.b, p.color.a * fade, p.size});
        }
    }
    if (particleScratch_.empty()) return;
    particles_.use();
    particles_.set("uViewProj", viewProj);
    // A particle of size s at distance d covers s * f * h / 2 / d pixels, f the focal factor; a
    // parallel view has w = 1 and a fixed scale.
    float f = 1.0f / std::tan(view.fieldOfView * mathf::Deg2Rad * 0.5f);
    float perUnit = view.orthographic ? static_cast<float>(height) * 0.5f / std::max(view.orthographicSize, 1e-3f)
                                      : f * static_cast<float>(height) * 0.5f;
    particles_.set("uPixelsPerUnit", perUnit);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(float)), particleScratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particleScratch_.size() / 8));
    glBindVertexArray(0);
}

void SceneRenderer::drawPicture(World& world, const CameraView& view, int width, int height) {
    std::swap(items_, pictureItems_);
    FrameLighting light = light_;
    int triangles = triangles_;
    draw(world, view, width, height);
    std::swap(items_, pictureItems_);
    light_ = light;
    triangles_ = triangles;
}

void SceneRenderer::draw(World& world, const CameraView& view, int width, int height) {
    triangles_ = 0;
    light_ = FrameLighting{};
    light_.eye = view.eye;
    collect(world, items_, light_, view.cullingMask);
    if (view.orthographic) light_.fogDensity = 0.0f; // a map from above: the haze of distance would only grey it
    Mat4 vp = view.viewProjection(width, height);

    glViewport(0, 0, width, height);
    glClearColor(light_.sky.r, light_.sky.g, light_.sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW); // see Meshes.h: outward faces wind clockwise on the screen
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    for (Terrain* t : world.findObjectsOfType<Terrain>())
        if (t->enabled()) {
            terrain_.draw(*t, vp, view.eye, light_, textures_);
            triangles_ += terrain_.trianglesDrawn();
        }
    // Hand the ground to the rasteriser threads now: software GL then shades it while this
    // thread sets up the objects and the HUD.
    glFlush();
    drawItems(false, vp);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawItems(true, vp);
    lines_.draw(world, view, vp);
    triangles_ += 2 * lines_.segmentsDrawn();
    glEnable(GL_PROGRAM_POINT_SIZE);
    drawParticles(world, vp, view, height);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

} // namespace sw::gfx
