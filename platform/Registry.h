#pragma once
// Stand-in for the system registry: one small XML file per hive.
//  machine hive: "tessaly-machine.xml" beside the running program
//  user hive:    $XDG_CONFIG_HOME/vornel-tessaly/user.xml (~/.config when unset)
// TESSALY_REGISTRY_DIR points both at one folder ("machine.xml", "user.xml").
#include <string>

namespace TSLY::Platform {

enum class Hive { Machine, User };

class Registry {
public:
    // Key paths use "\" like the data that names them and match without regard to case.
    static bool ReadString(Hive hive, const std::string& key, const std::string& name, std::string& value);
    static bool WriteString(Hive hive, const std::string& key, const std::string& name,
                            const std::string& value);
    static bool DeleteValue(Hive hive, const std::string& key, const std::string& name);
    static std::string HiveFile(Hive hive);
};

} // namespace TSLY::Platform
