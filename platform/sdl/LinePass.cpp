/*
 * Turns line renderers into triangles on the CPU and draws them all in one call. Draw empties the
 * shared vertex list, has AddLine append the strips of each line with at least two points, then
 * uploads the list and blends it over the bound target. Init must have succeeded first, since it
 * makes the program, the vertex array and the buffer that Draw relies on.
 */
#include "platform/sdl/LinePass.h"

#include "engine/math/Color.h"
#include "engine/render/LineRenderer.h"
#include "platform/sdl/SceneShaders.h"

namespace platform {

using engine::Vector3;

bool LinePass::Init(std::string& error) {
    if (!_program.Build("line", shaders::LINE_VS, shaders::LINE_FS, error)) return false;
    _viewProj = _program.Uniform("uViewProj");
    _glow = _program.Uniform("uGlow");
    _vao = GlVertexArray::Create();
    _vbo = GlBuffer::Create();
    glBindVertexArray(_vao.Get());
    // The buffer has to be bound before the attribute pointers are set, because each pointer
    // records the buffer bound at that moment. A vertex is seven floats: position at 0, colour at
    // 3.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Needs at least one point, because closing a loop reads the first; Draw passes only lines with
// two or more. Segments share no vertices, as each has its own sideways direction.
void LinePass::AddLine(const engine::LineRenderer& line, const Vector3& eye) {
    std::vector<Vector3>& pts = _points;
    pts.clear();
    for (size_t i = 0; i < line.PositionCount(); ++i) pts.push_back(line.WorldPosition(i));
    if (line.loop) pts.push_back(pts.front());
    float total = 0;
    // The closing segment of a loop counts towards the length, so the end width and colour are
    // reached back at the first point.
    for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).Magnitude();
    float along = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector3 a = pts[i], b = pts[i + 1];
        const Vector3 seg = b - a;
        const float len = seg.Magnitude();
        // A segment without length has no direction to widen across.
        if (len <= 1e-6f) continue;
        // Fractions go by distance, not by point number: segments of length 1 and 3 cover 0 to
        // 0.25 and 0.25 to 1.
        const float t0 = total > 0 ? along / total : 0.0f;
        along += len;
        const float t1 = total > 0 ? along / total : 1.0f;
        // Facing the camera: the strip widens across the view direction.
        const Vector3 toEye = eye - (a + b) * 0.5f;
        Vector3 side = Vector3::Cross(seg, toEye);
        // A segment pointing straight at the eye gives a cross product near zero, so world up
        // stands in for the view direction.
        if (side.SqrMagnitude() < 1e-12f) side = Vector3::Cross(seg, Vector3{0, 1, 0});
        side = side.Normalized();
        const float w0 = (line.startWidth + (line.endWidth - line.startWidth) * t0) * 0.5f;
        const float w1 = (line.startWidth + (line.endWidth - line.startWidth) * t1) * 0.5f;
        const engine::Color c0 = engine::Color::LerpUnclamped(line.startColor, line.endColor, t0);
        const engine::Color c1 = engine::Color::LerpUnclamped(line.startColor, line.endColor, t1);
        const Vector3 p[4] = {a - side * w0, a + side * w0, b - side * w1, b + side * w1};
        const engine::Color* c[4] = {&c0, &c0, &c1, &c1};
        // Two triangles, 0 1 2 and 2 1 3, share the diagonal and wind the same way.
        for (int k : {0, 1, 2, 2, 1, 3}) {
            _vertices.insert(_vertices.end(), {p[k].x, p[k].y, p[k].z, c[k]->r, c[k]->g, c[k]->b, c[k]->a});
        }
    }
}

int LinePass::Draw(const std::vector<engine::LineRenderer*>& lines, const engine::Matrix4& viewProj, const Vector3& eye) {
    _vertices.clear();
    int drawn = 0;
    for (const engine::LineRenderer* line : lines) {
        if (line->PositionCount() < 2) continue;
        AddLine(*line, eye);
        ++drawn;
    }
    if (_vertices.empty()) return drawn;
    _program.Use();
    glUniformMatrix4fv(_viewProj, 1, GL_FALSE, viewProj.Data());
    glUniform1f(_glow, GLOW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Adding gives the same sum in whatever order the lines come, so they need no sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(_vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size() / 7));
    glBindVertexArray(0);
    // Depth writes go back on, as a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return drawn;
}

}  // namespace platform
