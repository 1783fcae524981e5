#pragma once

#include "bench_clock.h"
#include "core/controllers/device_controller.h"
#include "core/data/datasources/device_udp_datasource_impl.h"
#include "core/data/repositories/device_repository_impl.h"
#include "fake_url_opener.h"
#include "gated_repository.h"
#include "recording_notifier.h"
#include "test_environment.h"
#include "ui/pages/web_page_opener.h"
#include "ui/theme/current_theme.h"

#include <QWidget>

#include <memory>

// The application's side of a benchmark run: the real transport (bound on a free port, sending
// its probes to 127.0.0.1), repository and controller, with the moments that matter recorded.
class ApplicationSide {
public:
    // `expectedReplies`: the number of replies after which the processor time is read.
    ApplicationSide(qsizetype deviceCount, qsizetype expectedReplies);
    ~ApplicationSide();

    // Shows the real discovery page on this side's controller (offscreen unless DISPLAY names a
    // server), so that every insertion is laid out and painted as in the window.
    void showTable();
    // The port this side's socket is bound on.
    quint16 port() const { return m_port; }

private:
    const quint16 m_port;

public:
    zelk::DeviceUdpDatasourceImpl datasource;
    zelk::DeviceRepositoryImpl repository;
    // What the controller reads from: the repository, with a gate that can hold its batches.
    GatedRepository gate;
    // The program's context on fake platform services, its discovery reading from the gate.
    TestEnvironment environment;
    zelk::DeviceController &controller;

    // Counted where the transport publishes datagrams one by one; where they are handled in
    // batches on its reader thread, the figures that need them fall back on the listing.
    qsizetype datagrams = 0;
    qsizetype merged = 0;
    double cpuAtFirstDatagram = 0;
    double cpuAtLastReply = 0;
    bench_clock::Clock::time_point firstDatagram{};
    bench_clock::Clock::time_point lastMerge{};
    bench_clock::Clock::time_point allListed{};

    // The moments the first and the last device were listed, also when not all arrived.
    bench_clock::Clock::time_point firstListed{};
    bench_clock::Clock::time_point lastListed{};

private:
    void onDatagram();
    void onMerged();

    zelk::CurrentTheme m_theme;
    zelk::WebPageOpener m_webPages{*environment.urlOpener, *environment.notifier};
    std::unique_ptr<QWidget> m_page;
    const qsizetype m_deviceCount;
    const qsizetype m_expectedReplies;
};
