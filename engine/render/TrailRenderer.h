#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// Which way a trail's ribbon faces.
enum class TrailAlignment {
    View = 0, // turned about its length towards the camera
    Up = 1,   // lies flat, facing world +y (for a top-down view)
};

// A ribbon left behind a moving object.
//
// Each LateUpdate (by the scaled frame time) it ages its points, drops those older than `time`
// seconds, and, while `emitting`, records the object's world position when it has moved at least
// `minVertexDistance` from the last position it recorded (the first one after Clear or the start
// is recorded at once; an object at rest adds nothing, so its trail runs out). The
// ribbon runs from the object's current position (while emitting) through the points, newest
// first. Along it, width and colour go from startWidth / startColor at the head to endWidth /
// endColor at the tail by each point's age over `time`, so a trail fades as it ages; the texture's
// u runs 0 at the head to 1 at the tail, v across.
//
// Drawing: vertices are built in world space (drawMatrix() is the identity); the backend calls
// PrepareForDraw(camera) for each camera pass; headless code may call BuildMesh. Once the buffers
// have grown, building allocates nothing; the bounds are worked out when read. A trail keeps room
// for every point it can hold at the frame time, from when it is made (so a pooled trail used for
// the first time allocates nothing) and again should a longer step need more.
//
// Data fields: "time", "startWidth", "endWidth", "startColor", "endColor", "minVertexDistance",
// "emitting", "alignment" (0 view, 1 up), and the Renderer's "material" and "sortingOrder".
class TrailRenderer : public Renderer {
public:
    static void Describe(TypeBuilder& b);

    // One recorded point.
    struct Point {
        Vector3 position;
        float age = 0.0f; // seconds since it was recorded
    };

    TrailRenderer();
    ~TrailRenderer() override;

    // The fields a step reads come first, with the step's own state after them, in one cache line
    // (the alignment starts one here); a step that records a point or finds its object moved reads
    // the next line too, drawing reads the rest.
    alignas(64) float time = 5.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    bool emitting = true;

private:
    bool m_hasRecorded = false;
    bool m_hasHead = false;
    mutable bool m_boundsDirty = true;
    // The points are the window [m_first, m_first + m_count) of two arrays of m_room entries,
    // oldest first, ages apart from positions so that ageing reads nothing else. Points that expire
    // leave the front of the window; new ones join at its end.
    uint32_t m_first = 0;
    uint32_t m_count = 0;
    // While a position has been recorded: its distance from m_seenPos.
    float m_fromLast = 0.0f;
    std::unique_ptr<float[]> m_ages;
    // The transform's version when its position m_seenPos was last read (0: never; versions start
    // at 1).
    uint64_t m_seenVersion = 0;
    // Half the wider end as of the last step, for the bounds.
    float m_boundsHalfWidth = 0.0f;
    // The object's transform (the component's for its whole life), kept here so that a step reads
    // no other line of the component (null until it wakes).
    const Transform* m_head = nullptr;
    // The step and time KeepRoom last made room for (the same again need nothing more).
    float m_roomStep = 0.0f;
    float m_roomTime = 0.0f;
    uint32_t m_room = 0;
    // The last position recorded (it outlives its point, so a resting object adds no more).
    Vector3 m_lastRecorded;
    // The object's position as the last step or Clear read it: the line's head, when it has one.
    Vector3 m_seenPos;
    std::unique_ptr<Vector3[]> m_positions;

public:
    TrailAlignment alignment = TrailAlignment::View;
    Color startColor = Color::White();
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);

    // Forgets every point (the trail starts again from the object's position).
    void Clear();
    // Recorded points, oldest first: point(0) .. point(positionCount() - 1).
    int positionCount() const { return static_cast<int>(m_count); }
    Point point(int i) const {
        const size_t at = m_first + static_cast<size_t>(i);
        return Point{m_positions[at], m_ages[at]};
    }
    // Advances by dt seconds as a frame would (LateUpdate does it with the scaled frame time).
    void Simulate(float dt);

    // Builds the ribbon for a view from `viewPosition` looking along `viewForward` (orthographic:
    // every point faces along -viewForward; perspective: each faces the view position).
    void BuildMesh(const Vector3& viewPosition, const Vector3& viewForward, bool orthographic);
    void PrepareForDraw(const Camera& camera) override;
    const Mesh* drawMesh() const override;
    Matrix4x4 drawMatrix() const override;
    Bounds localBounds() const override { return CurrentBounds(); }
    Bounds bounds() const override { return CurrentBounds(); }

    void Awake() override;
    void LateUpdate() override;

private:
    // Room for every point the trail can hold at the frame time dt, so it stops growing at once;
    // taken when the trail is made (at that frame's time) and again should a step need more.
    void KeepRoom(float dt);
    // Arrays of `room` entries (at least the points held), the points moved to their front.
    void Resize(uint32_t room);
    // Brings m_seenPos (and m_fromLast) up to the object's world position, read again only when
    // its transform has moved since.
    void SeeHead();
    // Notes what the bounds are made of after a step: the line's points, headed by m_seenPos when
    // `hasHead`, or m_seenPos alone when there are none. They are worked out when first read.
    void NoteBounds(bool hasHead);
    const Bounds& CurrentBounds() const;
    // The ribbon's centre line, head first (the object's position, then the points newest first).
    void CollectLine();

    std::vector<Point> m_line; // scratch, reused
    std::shared_ptr<Mesh> m_mesh;
    mutable Bounds m_bounds;
};

} // namespace engine
