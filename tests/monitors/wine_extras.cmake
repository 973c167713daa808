# The driver's display verbs run the multi-monitor X server script of this source tree.
target_compile_definitions(cvn_driver_lib PRIVATE CVN_SCRIPTS_DIR="${PROJECT_SOURCE_DIR}/scripts")
