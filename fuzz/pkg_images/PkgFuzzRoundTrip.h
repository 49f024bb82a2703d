#pragma once

// The shared body of the package fuzz targets: any bytes may come in; a stream that loads must
// write out and load again into exactly the same bytes.

#include "packages/JfPkgHost.h"
#include "packages/JfPkgInfo.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

template <class Package> int fuzzPackageRoundTrip(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static JfPkgHost host;

    auto saved = [](const Package& package) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        if (!package.SaveToStream(out))
            std::abort();
        return bytes;
    };
    Package package;
    QBuffer in;
    in.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    in.open(QIODevice::ReadOnly);
    if (!package.LoadFromStream(in))
        return 0;
    const QByteArray first = saved(package);
    QBuffer again(const_cast<QByteArray*>(&first));
    again.open(QIODevice::ReadOnly);
    Package reloaded;
    if (!reloaded.LoadFromStream(again) || saved(reloaded) != first)
        std::abort();
    return 0;
}
