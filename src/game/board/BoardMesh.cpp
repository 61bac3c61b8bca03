// Board meshes as lists of quads: counted first so every array is allocated once at its final size.
#include "game/board/BoardMesh.h"

#include "leveldoc/Tiles.h"

namespace quorvel {

namespace {

constexpr int kWall = static_cast<int>(TileID::wall);
constexpr int kDoNotDraw = static_cast<int>(TileID::doNotDraw);

// Appends quads (p0, p1, p2, p3) as the triangles (q, q+1, q+2) and (q+3, q+1, q).
class QuadWriter {
public:
    explicit QuadWriter(int quads) : mesh_(std::make_shared<engine::Mesh>()) {
        mesh_->Vertices.reserve(size_t(quads) * 4);
        mesh_->Normals.reserve(size_t(quads) * 4);
        mesh_->Triangles.reserve(size_t(quads) * 6);
    }

    void Quad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 normal) {
        const int q = static_cast<int>(mesh_->Vertices.size());
        mesh_->Vertices.insert(mesh_->Vertices.end(), {p0, p1, p2, p3});
        mesh_->Normals.insert(mesh_->Normals.end(), {normal, normal, normal, normal});
        mesh_->Triangles.insert(mesh_->Triangles.end(), {q, q + 1, q + 2, q + 3, q + 1, q});
    }

    // Centres the board on the origin; the offset is added after every quad exists.
    std::shared_ptr<engine::Mesh> Finish(const BoardCells& board, float t) {
        const glm::vec3 offset(t * float(board.width) * -0.5f, t * float(board.height) * -0.5f, 0.f);
        for (auto& v : mesh_->Vertices) v += offset;
        mesh_->RecalculateBounds();
        ++mesh_->Version;
        return mesh_;
    }

private:
    std::shared_ptr<engine::Mesh> mesh_;
};

bool HasFloor(int value) { return value != kWall && value != kDoNotDraw; }

// Which sides of a wall block show; the board edges are decided by position so nothing outside is read.
struct WallFaces {
    bool lower, right, upper, left;
    int Count() const { return 1 + lower + right + upper + left; }
};

WallFaces FacesOf(const BoardCells& b, int x, int y) {
    return {y == 0 || b.At(x, y - 1) != kWall, x == b.width - 1 || b.At(x + 1, y) != kWall,
            y == b.height - 1 || b.At(x, y + 1) != kWall, x == 0 || b.At(x - 1, y) != kWall};
}

}  // namespace

int BoardCells::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    const size_t index = size_t(x) + size_t(y) * size_t(width);
    return index < cells.size() ? cells[index] : -1;
}

std::shared_ptr<engine::Mesh> GetFlatMesh(const BoardCells& board) {
    const int count = board.width * board.height;
    const float t = board.height > 0 ? 1.f / float(board.height) : 0.f;
    int quads = 0;
    for (int i = 0; i < count; ++i)
        if (HasFloor(board.At(i % board.width, i / board.width))) ++quads;

    QuadWriter out(quads);
    const float e = t - t * 0.98f;
    const float z = -t - 0.001f;
    const glm::vec3 normal(0.f, 0.f, 1.f);
    for (int i = 0; i < count; ++i) {
        const int x = i % board.width, y = i / board.width;
        // A cell beyond a short buffer reads -1 and gets a square: only walls and doNotDraw are gaps.
        if (!HasFloor(board.At(x, y))) continue;
        const float x0 = t * float(x), x1 = t * float(x) + t;
        const float y0 = t * float(y), y1 = t * float(y) + t;
        out.Quad({e + x0, e + y0, z}, {x1 - e, y1 - e, z}, {e + x0, y1 - e, z}, {x1 - e, e + y0, z}, normal);
    }
    return out.Finish(board, t);
}

std::shared_ptr<engine::Mesh> GetMesh(const BoardCells& board) {
    const int count = board.width * board.height;
    const float t = board.height > 0 ? 1.f / float(board.height) : 0.f;
    int quads = 0;
    for (int i = 0; i < count; ++i) {
        const int x = i % board.width, y = i / board.width;
        if (board.At(x, y) == kWall) quads += FacesOf(board, x, y).Count();
    }

    QuadWriter out(quads);
    const float d = -t;
    for (int i = 0; i < count; ++i) {
        const int x = i % board.width, y = i / board.width;
        if (board.At(x, y) != kWall) continue;
        const WallFaces f = FacesOf(board, x, y);
        const float x0 = t * float(x), x1 = t * float(x) + t;
        const float y0 = t * float(y), y1 = t * float(y) + t;
        out.Quad({x0, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x1, y0, 0}, {0, 0, 1});
        if (f.lower) out.Quad({x0, y0, d}, {x1, y0, 0}, {x0, y0, 0}, {x1, y0, d}, {0, -1, 0});
        if (f.right) out.Quad({x1, y0, 0}, {x1, y1, d}, {x1, y1, 0}, {x1, y0, d}, {1, 0, 0});
        if (f.upper) out.Quad({x0, y1, 0}, {x1, y1, d}, {x0, y1, d}, {x1, y1, 0}, {0, 1, 0});
        if (f.left) out.Quad({x0, y0, d}, {x0, y1, 0}, {x0, y1, d}, {x0, y0, 0}, {-1, 0, 0});
    }
    return out.Finish(board, t);
}

}  // namespace quorvel
