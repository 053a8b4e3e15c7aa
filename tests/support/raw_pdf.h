#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace korvane::test {

/// A PDF made of the given object bodies, numbered from 1, object 1 the catalog, with a
/// cross-reference table whose offsets match the bytes. A body may hold a stream.
inline std::string raw_pdf(const std::vector<std::string>& bodies)
{
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::string xref = "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const std::size_t xref_offset = pdf.size();
    pdf += xref;
    pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(xref_offset) + "\n%%EOF\n";
    return pdf;
}

/// A stream object's body holding `data` with the given extra dictionary entries.
inline std::string stream_body(const std::string& data, const std::string& entries = "")
{
    return "<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" + data + "\nendstream";
}

} // namespace korvane::test
