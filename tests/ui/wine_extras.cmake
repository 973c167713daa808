# Opening and closing the configuration window a hundred times: each close of an activated window
# waits up to 2 s under Wine without a window manager.
set_tests_properties(ConfigWindowInProcess.OpenedAndClosedAHundredTimesLeavesNothingBehind
    PROPERTIES TIMEOUT 420)

# A thousand pause/resume cycles, each resume rebuilding hooks and listeners (100 ms each).
set_tests_properties(NotificationTest.AThousandPauseResumeCyclesLeaveNothingBehind
    PROPERTIES TIMEOUT 300)

# The tray scenarios ask the shell whether Corvane's icon is registered.
target_link_libraries(corvane_e2e PRIVATE shell32)
