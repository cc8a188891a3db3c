/*
 * Finds areas of an unwrapped map that lie whole fringes off their surroundings and adds integers
 * to bring them level. RejoinSeams marks and labels the seams, merges non-stepping pixels into
 * regions with a union-find, lists the stepping pairs between regions and places the regions one
 * by one from a priority queue. RejoinUnwrappedSeams builds its two masks from the map and the
 * outlines, while CountSeams runs the labelling alone. The map is written in a single pass after
 * all shifts are known, so everything before that pass works on the original values.
 */
#include "fourier/seam_rejoin.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <queue>
#include <tuple>

#include "image/ellipse_span.h"

namespace qm::fourier {
namespace {

// Beyond half a fringe, some other whole number of fringes would bring the two pixels closer
// together.
constexpr double kStep = 0.5;
//! A step counts towards a seam when it is this close to a whole number of fringes (1 or more).
constexpr double kWholeFringeTolerance = 0.2;
//! The fewest pixels of a seam.
constexpr std::size_t kMinSeamPixels = 4;

// A step of 1.15 passes (0.15 from 1), 1.4 does not (0.4 from 1), and 0.1 rounds to 0 and is no
// seam.
bool WholeFringeStep(double d) {
  const double k = std::round(d);
  return k != 0 && std::fabs(d - k) <= kWholeFringeTolerance;
}

bool Steps(std::span<const double> p, std::span<const uint8_t> usable, std::size_t a,
           std::size_t b) {
  return usable[a] && usable[b] && std::fabs(p[b] - p[a]) > kStep;
}

//! 1 for every usable pixel that steps by a whole number of fringes to its right or lower
//! neighbour.
std::vector<uint8_t> SeamPixels(std::span<const double> p, std::span<const uint8_t> usable, int n,
                                std::span<const uint8_t> counted) {
  std::vector<uint8_t> seam(p.size(), 0);
  const auto whole = [&](std::size_t a, std::size_t b) {
    return usable[b] && std::fabs(p[b] - p[a]) > kStep && WholeFringeStep(p[b] - p[a]);
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      // `counted` restricts the pixel that carries the mark, which is the left or upper one of the
      // pair; its neighbour need only be usable.
      if (!usable[i] || (!counted.empty() && !counted[i])) continue;
      if ((x + 1 < n && whole(i, i + 1)) ||
          (y + 1 < n && whole(i, i + static_cast<std::size_t>(n))))
        seam[i] = 1;
    }
  return seam;
}

//! Labels the 8-connected groups of set pixels from 1 on (0 elsewhere); returns the count.
//! Groups of fewer than kMinSeamPixels are left unlabelled: they are specks of demodulation
//! noise (counted as possible unwrap errors), not a line of the fill that cuts off an area.
int LabelGroups(const std::vector<uint8_t>& set, int n, std::vector<int>& label) {
  label.assign(set.size(), 0);
  int groups = 0;
  std::vector<std::size_t> stack;
  for (std::size_t start = 0; start < set.size(); ++start) {
    if (!set[start] || label[start]) continue;
    label[start] = ++groups;
    stack.push_back(start);
    // Kept so that the labels can be taken back if the group turns out too small.
    std::vector<std::size_t> members;
    while (!stack.empty()) {
      const std::size_t i = stack.back();
      stack.pop_back();
      members.push_back(i);
      const int x = static_cast<int>(i % n), y = static_cast<int>(i / n);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u < 0 || v < 0 || u >= n || v >= n) continue;
          const std::size_t j = static_cast<std::size_t>(v) * n + u;
          // Labelling on push rather than on pop puts each pixel on the stack once.
          if (set[j] && !label[j]) {
            label[j] = groups;
            stack.push_back(j);
          }
        }
    }
    if (members.size() < kMinSeamPixels) {
      // Not 0, or the outer scan would start the same speck again from its next pixel; the last
      // loop turns these marks into 0.
      for (std::size_t i : members)
        label[i] = -1;
      // Giving the number back keeps the labels consecutive from 1 to the returned count, which
      // RejoinSeams relies on to index by label.
      --groups;
    }
  }
  for (int& l : label)
    l = std::max(l, 0);
  return groups;
}

// Root of i's set. Each step also points a node at its grandparent, which keeps later searches
// short.
int Find(std::vector<int>& parent, int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// Needs at least one value and reorders v. For an even count nth_element leaves the other middle
// value as the largest of the lower half: 1, 1, 2, 2 gives 1.5.
double Median(std::vector<double>& v) {
  const std::size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + mid, v.end());
  double m = v[mid];
  if (v.size() % 2 == 0) m = (m + *std::max_element(v.begin(), v.begin() + mid)) / 2;
  return m;
}

}  // namespace

SeamReport RejoinUnwrappedSeams(std::vector<double>& unwrapped, int n,
                                const image::EllipseOutline& outline,
                                const image::EllipseOutline& obstruction) {
  if (n <= 0 || unwrapped.size() != static_cast<std::size_t>(n) * n) return {};
  std::vector<uint8_t> reached(unwrapped.size());
  for (std::size_t i = 0; i < unwrapped.size(); ++i)
    reached[i] = unwrapped[i] != 0;
  // Narrower than `reached`: seams are counted here, but rim pixels still belong to regions and
  // move with them.
  std::vector<uint8_t> checked(unwrapped.size(), 0);
  const bool hasObstruction = obstruction.radiusX != 0;
  for (int y = 0; y < n; ++y) {
    const image::PixelSpan in = image::InsideSpan(outline, y, 2, n);
    const image::PixelSpan obs =
        hasObstruction ? image::InsideSpan(obstruction, y, -1, n) : image::PixelSpan{};
    for (int x = in.begin; x < in.end; ++x)
      if (!obs.contains(x)) checked[static_cast<std::size_t>(y) * n + x] = 1;
  }
  return RejoinSeams(unwrapped, reached, n, checked);
}

int CountSeams(std::span<const double> fringes, std::span<const uint8_t> usable, int n,
               std::span<const uint8_t> counted) {
  if (n <= 0 || fringes.size() != static_cast<std::size_t>(n) * n ||
      usable.size() != fringes.size())
    return 0;
  std::vector<int> label;
  if (!counted.empty() && counted.size() != fringes.size()) return 0;
  return LabelGroups(SeamPixels(fringes, usable, n, counted), n, label);
}

SeamReport RejoinSeams(std::span<double> fringes, std::span<const uint8_t> usable, int n,
                       std::span<const uint8_t> counted) {
  SeamReport report;
  // A negative n is taken as 0 before the conversion, where it would become a huge unsigned size.
  const std::size_t cells = static_cast<std::size_t>(n > 0 ? n : 0) * (n > 0 ? n : 0);
  if (n <= 0 || fringes.size() != cells || usable.size() != cells ||
      (!counted.empty() && counted.size() != cells))
    return report;
  std::vector<int> seamLabel;
  // Labelled before any value changes, because the count of closed seams compares these labels
  // with the map after the shifts.
  const std::vector<uint8_t> seamBefore = SeamPixels(fringes, usable, n, counted);
  report.seamsBefore = LabelGroups(seamBefore, n, seamLabel);
  bool anyStep = false;
  for (int y = 0; y < n && !anyStep; ++y)
    for (int x = 0; x < n && !anyStep; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      anyStep = (x + 1 < n && Steps(fringes, usable, i, i + 1)) ||
                (y + 1 < n && Steps(fringes, usable, i, i + static_cast<std::size_t>(n)));
    }
  // In this case `regions` stays 0 even though there may be usable pixels.
  if (!anyStep) return report;

  // Regions: usable pixels joined across the pairs that do not step.
  std::vector<int> parent(cells);
  std::iota(parent.begin(), parent.end(), 0);
  const auto join = [&](std::size_t a, std::size_t b) {
    if (!usable[a] || !usable[b] || std::fabs(fringes[b] - fringes[a]) > kStep) return;
    const int ra = Find(parent, static_cast<int>(a)), rb = Find(parent, static_cast<int>(b));
    // The lower index becomes the root, so a set's root is its first pixel in row order and the
    // region numbers below follow that order.
    if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      if (x + 1 < n) join(i, i + 1);
      if (y + 1 < n) join(i, i + static_cast<std::size_t>(n));
    }
  std::vector<int> region(cells, -1);
  std::vector<int> rootRegion(cells, -1);
  std::vector<int> size;
  for (std::size_t i = 0; i < cells; ++i) {
    if (!usable[i]) continue;
    const int r = Find(parent, static_cast<int>(i));
    if (rootRegion[r] < 0) {
      rootRegion[r] = static_cast<int>(size.size());
      size.push_back(0);
    }
    region[i] = rootRegion[r];
    ++size[region[i]];
  }
  // Assigning an empty vector gives the memory back, which clear() would not, before the link
  // lists are built.
  parent = std::vector<int>();
  rootRegion = std::vector<int>();
  const int regions = static_cast<int>(size.size());
  report.regions = regions;

  // Every stepping pair between two regions, seen from both: (other region, p(other) - p(this)).
  struct Link {
    int other;
    double diff;
  };
  std::vector<std::vector<Link>> links(regions);
  const auto link = [&](std::size_t a, std::size_t b) {
    // A pair can step inside one region when its pixels are joined by another path; shifting the
    // region moves both ends alike and cannot mend it.
    if (!Steps(fringes, usable, a, b) || region[a] == region[b]) return;
    links[region[a]].push_back({region[b], fringes[b] - fringes[a]});
    links[region[b]].push_back({region[a], fringes[a] - fringes[b]});
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      if (x + 1 < n) link(i, i + 1);
      if (y + 1 < n) link(i, i + static_cast<std::size_t>(n));
    }

  // Placed regions, from the largest on; the next is the one with the longest boundary to
  // those placed (then the larger, then the first).
  std::vector<uint8_t> placed(regions, 0);
  std::vector<int> boundary(regions, 0);
  // Whole fringes to add to each region, kept apart from the map until the end.
  std::vector<double> shift(regions, 0.0);
  using Candidate = std::tuple<int, int, int>;  // boundary length, size, -region
  // Entries are not updated in place: when a boundary grows a new entry is pushed and the old one
  // goes stale. The negated region number makes the lower region win a full tie.
  std::priority_queue<Candidate> frontier;
  const auto place = [&](int r) {
    placed[r] = 1;
    for (const Link& l : links[r]) {
      if (placed[l.other]) continue;
      ++boundary[l.other];
      frontier.emplace(boundary[l.other], size[l.other], -l.other);
    }
  };
  // A stepping pair was found, so there is at least one region; of equally large ones the first is
  // taken.
  place(static_cast<int>(std::max_element(size.begin(), size.end()) - size.begin()));
  std::vector<double> diffs;
  // A region with no chain of stepping pairs to the largest one, such as an area cut off by
  // unusable pixels, does not enter the queue and keeps its values.
  while (!frontier.empty()) {
    const auto [length, ignoredSize, negRegion] = frontier.top();
    frontier.pop();
    const int r = -negRegion;
    // A region pushed with lengths 1, 2 and 3 is accepted at 3; its other entries are dropped
    // here.
    if (placed[r] || length != boundary[r]) continue;
    diffs.clear();
    for (const Link& l : links[r])
      if (placed[l.other]) diffs.push_back(l.diff + shift[l.other]);
    // The median keeps a few noisy pairs from deciding the shift. The list is not empty, since a
    // region is queued by a placed neighbour and links are stored in both directions.
    const double k = std::round(Median(diffs));
    int before = 0, after = 0;
    for (double d : diffs) {
      before += std::fabs(d) > kStep;
      after += std::fabs(d - k) > kStep;
    }
    // Differences 0 and 2 have median 1, but shifting by 1 would leave two stepping pairs instead
    // of one, so the region stays.
    if (k != 0 && after < before) {
      shift[r] = k;
      ++report.shiftedRegions;
    }
    // Placed even when it is not shifted, so that its own neighbours are matched to it.
    place(r);
  }
  if (report.shiftedRegions > 0) {
    for (std::size_t i = 0; i < cells; ++i)
      if (region[i] >= 0 && shift[region[i]] != 0) fringes[i] += shift[region[i]];
  }

  std::vector<int> afterLabel;
  const std::vector<uint8_t> seamAfter = SeamPixels(fringes, usable, n, counted);
  report.remaining = LabelGroups(seamAfter, n, afterLabel);
  std::vector<uint8_t> open(static_cast<std::size_t>(report.seamsBefore) + 1, 0);
  // An old seam stays open if even one of its pixels still steps by whole fringes. Such a remnant
  // may be too small to count in `remaining`, so closed and remaining need not add up to
  // seamsBefore.
  for (std::size_t i = 0; i < cells; ++i)
    if (seamLabel[i] && seamAfter[i]) open[seamLabel[i]] = 1;
  for (int s = 1; s <= report.seamsBefore; ++s)
    report.closed += !open[s];
  return report;
}

}  // namespace qm::fourier
