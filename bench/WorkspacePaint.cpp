// One offscreen frame of the workspace view over a suite of ten 42U racks, each filled with 42
// 1U servers and a side PDU, drawn from the installation's pictures: the display list built from
// the layout and replayed on a window-sized image, as a paint does. Also the layout's building,
// which the view does once per change of the model, and the list alone.
//
//   bench_WorkspacePaint [benchmark options]
#include "database/CTComponent.h"
#include "database/CTDdl.h"
#include "database/CTField.h"
#include "domain/component/CComponent.h"
#include "domain/component/ComponentConstants.h"
#include "platform/AppInfo.h"
#include "presentation/WorkspaceDrawing.h"
#include "presentation/WorkspaceLayout.h"
#include "views/CDisplayListPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using TSLY::Domain::Component::CComponent;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Database::CTComponent;

constexpr int RACKS = 10;
constexpr int UNITS = 42;
constexpr double RACK_UNIT = 44.45;
// The whole suite in view: ten racks of 81 pixels and the ruler.
constexpr int CLIENT_WIDTH = 1400;
constexpr int CLIENT_HEIGHT = 400;

// Holds children where they say they are: the placement is not what is measured.
class Box : public CComponent {
public:
    using CComponent::AddChild;
    int AddChild(IComponent* child, const TSLY::Domain::Component::KindList*, int, int, int) override {
        m_children.push_back(child);
        child->SetContainer(this);
        return TSLY::Domain::Component::PLACE_DONE;
    }
};

struct Pictures {
    Pictures() {
        for (const char* name : {"isdrwbl", "bmpnm"}) {
            auto field = std::make_unique<TSLY::Services::Database::CTField>();
            field->SetShortName(name);
            field->SetName(name);
            field->SetType("varchar");
            ddl.AddField(std::move(field));
        }
        rack = Row("RackVR42.bmp");
        server = Row("Server1U.bmp");
        pdu = Row("Pdu1U.bmp");
    }
    CTComponent* Row(const char* picture) {
        auto row = std::make_unique<CTComponent>();
        row->SetDdl(&ddl);
        row->SetValue("isdrwbl", "true");
        row->SetValue("bmpnm", picture);
        rows.push_back(std::move(row));
        return rows.back().get();
    }
    TSLY::Services::Database::CTDdl ddl;
    std::vector<std::unique_ptr<CTComponent>> rows;
    CTComponent* rack = nullptr;
    CTComponent* server = nullptr;
    CTComponent* pdu = nullptr;
};

IComponent* Make(IComponent* container, CTComponent* row, double x, double y, double width, double height) {
    auto* component = new Box;
    component->SetTemplate(row);
    component->SetX(x);
    component->SetY(y);
    component->SetWidth(width);
    component->SetHeight(height);
    if (container)
        container->AddChild(component, nullptr);
    return component;
}

// Racks right to left from the suite's origin, each with its servers from the bottom up.
IComponent* FilledSuite(const Pictures& pictures) {
    IComponent* suite = Make(nullptr, nullptr, 0, 0, 0, 0);
    suite->AddKind("SUITE");
    suite->SetX(10075);
    suite->SetY(2668);
    for (int r = 0; r < RACKS; ++r) {
        IComponent* rack = Make(suite, pictures.rack, -600.0 * (r + 1), 0, 600, 2020);
        Make(rack, pictures.pdu, 80, 60 + UNITS * RACK_UNIT, 440, RACK_UNIT)->AddKind("RACK_PDU");
        for (int u = 0; u < UNITS - 1; ++u)
            Make(rack, pictures.server, 80, 60 + (u + 1) * RACK_UNIT, 440, RACK_UNIT);
    }
    return suite;
}

TSLY::Presentation::WorkspaceViewState View() {
    TSLY::Presentation::WorkspaceViewState view;
    view.clientWidth = CLIENT_WIDTH;
    view.clientHeight = CLIENT_HEIGHT;
    view.rulerPath = TSLY::Platform::GetAppPath() + "Bitmaps/ruler.bmp";
    view.hover = {0, 100, 10, 106};
    return view;
}

void BM_PaintFrame(benchmark::State& state) {
    Pictures pictures;
    IComponent* suite = FilledSuite(pictures);
    const auto layout = TSLY::Presentation::BuildWorkspaceLayout(suite, suite->GetChildList().front());
    QImage frame(CLIENT_WIDTH, CLIENT_HEIGHT, QImage::Format_ARGB32_Premultiplied);
    const auto view = View();
    std::size_t items = 0;
    for (auto _ : state) {
        const auto list = TSLY::Presentation::DrawWorkspace(layout, view);
        QPainter painter(&frame);
        TSLY::Presentation::Views::PaintDisplayList(painter, list, QRectF(0, 0, CLIENT_WIDTH, CLIENT_HEIGHT));
        items = list.items.size();
    }
    state.counters["items"] = static_cast<double>(items);
    delete suite;
}
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMillisecond);

void BM_DisplayListOnly(benchmark::State& state) {
    Pictures pictures;
    IComponent* suite = FilledSuite(pictures);
    const auto layout = TSLY::Presentation::BuildWorkspaceLayout(suite, nullptr);
    const auto view = View();
    for (auto _ : state) {
        auto list = TSLY::Presentation::DrawWorkspace(layout, view);
        benchmark::DoNotOptimize(list.items.data());
    }
    delete suite;
}
BENCHMARK(BM_DisplayListOnly)->Unit(benchmark::kMicrosecond);

void BM_BuildLayoutWithSelection(benchmark::State& state) {
    Pictures pictures;
    IComponent* suite = FilledSuite(pictures);
    for (auto _ : state) {
        auto layout = TSLY::Presentation::BuildWorkspaceLayout(suite, suite->GetChildList().front());
        benchmark::DoNotOptimize(layout.items.data());
    }
    delete suite;
}
BENCHMARK(BM_BuildLayoutWithSelection)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The installation's own pictures, read where the sources keep them.
    TSLY::Platform::SetAppPath(TESSALY_SOURCE_DIR "/installation/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
