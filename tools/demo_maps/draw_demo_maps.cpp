// Draws the demo installation's scanned maps: the index map "Map-00.jpg", the detail
// maps "Map-01.jpg" to "Map-03.jpg" and "Map Cross Reference Index.txt", whose hot
// spots are written from the very coordinates drawn. Run it with the database folder:
//   orvex_demo_maps data/Database
// The roads are the standard routes of the demo "KVR1.txt"; the node codes those of
// "KVL1.txt".
#include "network/map_index.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using orvex::kMapAreaHeight;
using orvex::kMapAreaWidth;

// One clickable area in a map's image. The kind is "M", "R" or "N"; the value is a target map id,
// a route number or a node code accordingly. The box stays in image pixels here and becomes
// fractions of the drawing area in WriteIndex.
struct Spot {
    std::string mapId, kind, value;
    QRectF box;
};
// Collects the hot spots of all four maps in the order they are drawn, which is also the order of
// the records WriteIndex puts out. Nothing clears it between maps, so the mapId in each entry is
// what keeps the maps apart.
std::vector<Spot> gSpots;

struct Node {
    const char* code;
    const char* name;
    // Centre of the node in the pixels of one particular map. The same code has other coordinates
    // on another map: "101" is at (80, 330) on the index map and at (110, 200) on map 01.
    QPointF at;
};

const QColor kLand(246, 242, 228);
const QColor kWater(170, 205, 230);
const QColor kHighway(196, 40, 40);
const QColor kRoad(214, 130, 30);

void Spot_(const std::string& map, const std::string& kind, const std::string& value, const QRectF& box)
{
    gSpots.push_back({map, kind, value, box});
}

// Has to be the first drawing on a map, since it fills the whole area and would cover anything
// painted earlier.
void Background(QPainter& p, const QString& title)
{
    p.fillRect(QRect(0, 0, kMapAreaWidth, kMapAreaHeight), kLand);
    p.setPen(QPen(QColor(225, 220, 200), 1));
    for (int x = 0; x < kMapAreaWidth; x += 80) p.drawLine(x, 0, x, kMapAreaHeight);
    for (int y = 0; y < kMapAreaHeight; y += 80) p.drawLine(0, y, kMapAreaWidth, y);
    p.setPen(QPen(Qt::black, 2));
    // Inset by a pixel so that the two-pixel pen, which straddles the outline, stays within the
    // image.
    p.drawRect(1, 1, kMapAreaWidth - 3, kMapAreaHeight - 3);
    QFont f("DejaVu Sans", 15, QFont::Bold);
    p.setFont(f);
    // The metrics are those of the font just set on the painter, so setFont must come first. The
    // panel starts at x = 12 and the text at x = 20; the extra 20 pixels leave 8 before the title
    // and 12 after it.
    const int width = p.fontMetrics().horizontalAdvance(title) + 20;
    p.fillRect(QRect(12, 12, width, 34), QColor(255, 255, 255, 220));
    p.drawText(QRect(20, 12, width, 34), Qt::AlignVCenter | Qt::AlignLeft, title);
}

// Takes a start point followed by pairs of control point and end point, so the list should have an
// odd length: 7 points give three curves, 5 give two. With an even length the last point is
// ignored. The list must not be empty, because front() is read unconditionally.
void River(QPainter& p, const std::vector<QPointF>& points)
{
    QPainterPath path(points.front());
    for (size_t i = 1; i + 1 < points.size(); i += 2) path.quadTo(points[i], points[i + 1]);
    p.setPen(QPen(kWater, 7, Qt::SolidLine, Qt::RoundCap));
    // drawPath also fills with the current brush, even for an open path, so a brush left over from
    // earlier drawing would colour the area between the river and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Paints the whole line in black first and then again in colour, 3 pixels narrower, which leaves a
// 1.5 pixel edge on both sides. Doing both strokes segment by segment would let the black of one
// segment cut across the colour of the one before at each bend. Fewer than two points draw
// nothing.
void Road(QPainter& p, const std::vector<QPointF>& points, const QColor& colour, double width)
{
    p.setPen(QPen(Qt::black, width + 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (size_t i = 1; i < points.size(); ++i) p.drawLine(points[i - 1], points[i]);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (size_t i = 1; i < points.size(); ++i) p.drawLine(points[i - 1], points[i]);
}

// A node box with its code (a hot spot) and the place's name under it.
void NodeBox(QPainter& p, const std::string& map, const Node& n, bool named = true)
{
    // A 52 by 26 box centred on the node: for a node at (110, 200) it runs from 84 to 136 across
    // and from 187 to 213 down. The name is painted below this box and is not part of the hot
    // spot.
    const QRectF box(n.at.x() - 26, n.at.y() - 13, 52, 26);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setFont(QFont("DejaVu Sans", 11, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, n.code);
    if (named) {
        p.setFont(QFont("DejaVu Sans", 9));
        p.drawText(QRectF(n.at.x() - 70, n.at.y() + 14, 140, 18), Qt::AlignHCenter | Qt::AlignTop, n.name);
    }
    Spot_(map, "N", n.code, box);
}

// A route shield with the route's number (a hot spot).
void RouteLabel(QPainter& p, const std::string& map, const QString& number, QPointF centre, const QColor& colour)
{
    // The shield grows with the number so that longer ones still fit: "14" gives 44 pixels, "14A"
    // gives 55. Centred at (215, 165), "14" covers 193 to 237 across and 151 to 179 down.
    const double w = 22 + 11 * number.size();
    const QRectF box(centre.x() - w / 2, centre.y() - 14, w, 28);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(colour);
    p.drawRoundedRect(box, 6, 6);
    // Text is drawn with the pen, so the black outline pen has to be replaced before the number is
    // written on the coloured shield.
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 11, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, number);
    Spot_(map, "R", number.toStdString(), box);
}

// A labelled box leading to another map (a hot spot).
void MapLink(QPainter& p, const std::string& map, const std::string& target, const QRectF& box, const QString& text)
{
    p.setPen(QPen(QColor(20, 60, 140), 2));
    p.setBrush(QColor(225, 235, 255));
    p.drawRect(box);
    p.setFont(QFont("DejaVu Sans", 10, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, text);
    Spot_(map, "M", target, box);
}

// The how-to note, bottom right unless a map needs that corner.
void Legend(QPainter& p, bool left = false)
{
    // Keeps 14 pixels free at the chosen side (250 less the width of 236) and 12 below (74 less
    // the height of 62).
    const QRectF box(left ? 14 : kMapAreaWidth - 250, kMapAreaHeight - 74, 236, 62);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(box);
    p.setFont(QFont("DejaVu Sans", 8));
    p.drawText(box.adjusted(8, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop,
               "Click a route number, then two nodes.\nRight-click a route number for its links\nand structures. "
               "Blue boxes open maps.");
}

// The id becomes part of the file name, so "01" gives "Map-01.jpg", and must match the map id used
// for that map's hot spots. The folder has to exist already, as saving an image does not create
// it.
bool Save(const QImage& image, const std::string& folder, const std::string& id)
{
    const std::string path = folder + "/Map-" + id + ".jpg";
    if (!image.save(QString::fromStdString(path), "JPG", 60)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

QImage NewImage()
{
    QImage image(kMapAreaWidth, kMapAreaHeight, QImage::Format_RGB32);
    // A newly constructed QImage holds uninitialised pixels, so it is filled before anything is
    // painted on it.
    image.fill(Qt::white);
    return image;
}

// Nodes in road order, because Road joins neighbours in the list. DrawIndex takes element 2,
// Corrin, as the point where the creek road branches off, so inserting a node ahead of it would
// move that junction.
const std::vector<Node> kIndexHighway = {
    {"101", "Arlen", {80, 330}},         {"102", "Hollow Gully", {180, 330}}, {"103", "Corrin", {280, 330}},
    {"104", "Corrin Gorge", {380, 330}}, {"105", "Elstow", {480, 330}},       {"106", "Emu Plains", {580, 330}},
    {"107", "Quarry Hill", {680, 330}},  {"108", "Fenton", {780, 330}},       {"109", "Blackwood", {880, 330}}};
const std::vector<Node> kIndexCreek = {{"110", "Sandy Creek", {280, 430}},
                                       {"111", "Wattle Gully", {330, 500}},
                                       {"112", "Swamp Oak", {410, 550}},
                                       {"113", "Tallow Creek", {500, 590}}};
const std::vector<Node> kIndexMallee = {{"120", "Mallee Rd Jn", {580, 130}},
                                        {"121", "Lignum", {680, 160}},
                                        {"122", "Bullock Creek", {780, 130}},
                                        {"123", "Stony Creek", {880, 170}}};

// Gives the node centres in list order for Road. The optional first node is put in front, so a
// side road can start at a node of another list without containing it: the four creek nodes plus
// Corrin make five points and four segments, while Corrin is still marked just once, with its own
// list.
std::vector<QPointF> PointsOf(const std::vector<Node>& nodes, const Node* first = nullptr)
{
    std::vector<QPointF> points;
    if (first != nullptr) points.push_back(first->at);
    for (const Node& n : nodes) points.push_back(n.at);
    return points;
}

void DrawIndex(const std::string& folder)
{
    QImage image = NewImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Background(p, "DEMO ROAD NETWORK  -  INDEX MAP");
    River(p, {{40, 560}, {200, 470}, {330, 420}, {460, 380}, {620, 250}, {760, 240}, {930, 60}});
    // Dashed outlines of the areas the three detail maps cover. They are not clickable themselves;
    // the blue MapLink boxes placed inside them are.
    p.setPen(QPen(QColor(20, 60, 140), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(40, 260, 400, 360));
    p.drawRect(QRectF(440, 260, 480, 130));
    p.drawRect(QRectF(540, 70, 380, 150));
    Road(p, PointsOf(kIndexHighway), kHighway, 5);
    Road(p, PointsOf(kIndexCreek, &kIndexHighway[2]), kRoad, 4);
    Road(p, PointsOf(kIndexMallee), kRoad, 4);
    // Route numbers first: the index lists them before the map areas.
    RouteLabel(p, "00", "14", {230, 295}, kHighway);
    RouteLabel(p, "00", "14A", {630, 295}, kHighway);
    RouteLabel(p, "00", "31", {245, 480}, kRoad);
    RouteLabel(p, "00", "208", {730, 105}, kRoad);
    // Drawn after the roads so that the white circles lie on top of them. These circles record no
    // hot spot, so map "00" has route and map records but no node records.
    for (const auto* group : {&kIndexHighway, &kIndexCreek, &kIndexMallee}) {
        for (const Node& n : *group) {
            p.setPen(QPen(Qt::black, 2));
            p.setBrush(Qt::white);
            p.drawEllipse(n.at, 6, 6);
        }
    }
    MapLink(p, "00", "01", QRectF(50, 270, 120, 30), "MAP 01  West");
    MapLink(p, "00", "02", QRectF(790, 270, 120, 30), "MAP 02  East");
    MapLink(p, "00", "03", QRectF(790, 80, 120, 30), "MAP 03  Mallee");
    Legend(p);
    // Finishes painting before the image is saved. The painter would otherwise stay active on the
    // image until the end of the function, after Save has run.
    p.end();
    Save(image, folder, "00");
}

void DrawWest(const std::string& folder)
{
    QImage image = NewImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Background(p, "MAP 01  -  WEST:  ARLEN, CORRIN, TALLOW CREEK");
    River(p, {{40, 600}, {260, 520}, {420, 420}, {560, 330}, {700, 300}, {860, 240}, {930, 120}});
    const std::vector<Node> highway = {{"101", "Arlen", {110, 200}},
                                       {"102", "Hollow Gully", {320, 200}},
                                       {"103", "Corrin", {530, 200}},
                                       {"104", "Corrin Gorge", {760, 200}}};
    const std::vector<Node> creek = {{"110", "Sandy Creek", {530, 340}},
                                     {"111", "Wattle Gully", {590, 450}},
                                     {"112", "Swamp Oak", {710, 520}},
                                     {"113", "Tallow Creek", {850, 570}}};
    std::vector<QPointF> east = PointsOf(highway);
    // Carries the highway on past Corrin Gorge, at the same height, to 4 pixels from the right
    // edge, where it continues on map 02. The point is added to the drawn line and not to the node
    // list, so it gets no node box.
    east.push_back({kMapAreaWidth - 4.0, 200});
    Road(p, east, kHighway, 6);
    Road(p, PointsOf(creek, &highway[2]), kRoad, 5);
    RouteLabel(p, "01", "14", {215, 165}, kHighway);
    RouteLabel(p, "01", "14A", {430, 165}, kHighway);
    RouteLabel(p, "01", "31", {505, 270}, kRoad);
    // The boxes come after the roads, which run through the node centres and would otherwise
    // strike through the codes.
    for (const Node& n : highway) NodeBox(p, "01", n);
    for (const Node& n : creek) NodeBox(p, "01", n);
    MapLink(p, "01", "02", QRectF(820, 120, 120, 30), "To MAP 02  >");
    Legend(p, true);
    p.end();
    Save(image, folder, "01");
}

void DrawEast(const std::string& folder)
{
    QImage image = NewImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Background(p, "MAP 02  -  EAST:  ELSTOW TO BLACKWOOD");
    River(p, {{40, 80}, {200, 160}, {330, 300}, {470, 440}, {640, 470}, {800, 520}, {930, 620}});
    const std::vector<Node> highway = {{"104", "Corrin Gorge", {80, 320}}, {"105", "Elstow", {240, 320}},
                                       {"106", "Emu Plains", {400, 320}},  {"107", "Quarry Hill", {560, 320}},
                                       {"108", "Fenton", {720, 320}},      {"109", "Blackwood", {880, 320}}};
    // Starts the line near the left edge, ahead of the first node, as the counterpart of the
    // stretch that leaves map 01 on the right. Corrin Gorge, "104", is on both maps and so has a
    // hot spot under each map id.
    std::vector<QPointF> points{{4, 320}};
    for (const QPointF& at : PointsOf(highway)) points.push_back(at);
    Road(p, points, kHighway, 6);
    RouteLabel(p, "02", "14", {480, 285}, kHighway);
    RouteLabel(p, "02", "14A", {640, 285}, kHighway);
    for (const Node& n : highway) NodeBox(p, "02", n);
    MapLink(p, "02", "01", QRectF(20, 240, 120, 30), "<  To MAP 01");
    Legend(p);
    p.end();
    Save(image, folder, "02");
}

void DrawMallee(const std::string& folder)
{
    QImage image = NewImage();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Background(p, "MAP 03  -  MALLEE ROAD C208");
    River(p, {{480, 40}, {520, 200}, {470, 320}, {430, 460}, {500, 620}});
    const std::vector<Node> mallee = {{"120", "Mallee Rd Junction", {120, 320}},
                                      {"121", "Lignum", {340, 250}},
                                      {"122", "Bullock Creek", {600, 370}},
                                      {"123", "Stony Creek", {840, 300}}};
    // This road joins no other list of nodes, so its points come from its own nodes alone.
    Road(p, PointsOf(mallee), kRoad, 5);
    RouteLabel(p, "03", "208", {470, 270}, kRoad);
    for (const Node& n : mallee) NodeBox(p, "03", n);
    Legend(p);
    p.end();
    Save(image, folder, "03");
}

// Formats with four decimals, so 0.25 becomes "0.2500". snprintf never writes beyond the buffer
// and always ends the text.
std::string Fraction(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

bool WriteIndex(const std::string& folder)
{
    // Binary mode keeps the "\r\n" written below as it is; text mode on Windows would turn it into
    // "\r\r\n".
    std::ofstream out(folder + "/" + orvex::kMapIndexFileName, std::ios::binary);
    out << "Map cross reference index of the demo installation\r\n"
        << "Drawn with the maps by tools/demo_maps; each record is one hot spot:\r\n"
        << "  map id, kind (M map, R route, N node), value, left, right, top, bottom\r\n"
        << "with the edges as fractions of the map window's drawing area (" << kMapAreaWidth << " x " << kMapAreaHeight
        << " pixels).\r\n"
        << "#MAP DATA\r\n";
    // The edges go out as left, right, top, bottom, not in the usual rectangle order. Horizontal
    // edges are divided by the width and vertical ones by the height, so the "14" shield of map 01
    // gives 193 and 237 over the width, then 151 and 179 over the height. Values are quoted but
    // not escaped, so they must not contain a double quote.
    for (const Spot& s : gSpots) {
        out << '"' << s.mapId << "\",\"" << s.kind << "\",\"" << s.value << "\","
            << Fraction((s.box.left()) / kMapAreaWidth) << ',' << Fraction((s.box.right()) / kMapAreaWidth) << ','
            << Fraction((s.box.top()) / kMapAreaHeight) << ',' << Fraction((s.box.bottom()) / kMapAreaHeight) << "\r\n";
    }
    // A failed open leaves the stream in a failed state that the later writes do not reset, so
    // this one test covers it too.
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database folder>\n", argv[0]);
        return 2;
    }
    // Must be set before the application object is constructed, as that is when Qt chooses its
    // platform plugin. With "offscreen" the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and text drawing need a QGuiApplication, so it has to exist before the first map is
    // drawn.
    QGuiApplication app(argc, argv);
    const std::string folder = argv[1];
    DrawIndex(folder);
    DrawWest(folder);
    DrawEast(folder);
    DrawMallee(folder);
    // Comes last because the drawing calls above are what fill gSpots; run earlier, it would write
    // an index lacking the maps not yet drawn.
    return WriteIndex(folder) ? 0 : 1;
}
