# Opening and closing the configuration window a hundred times: each close waits 2 s under Wine
# without a window manager. One of the longest tests, so ctest starts it first.
corvane_wine_test_timeout(ConfigWindowInProcess.OpenedAndClosedAHundredTimesLeavesNothingBehind 420)
set_tests_properties(ConfigWindowInProcess.OpenedAndClosedAHundredTimesLeavesNothingBehind
    PROPERTIES COST 250)

# A thousand pause/resume cycles, each resume rebuilding hooks and listeners (a 100 ms pause and
# the rebuild itself): 150 to 230 s on a quiet machine, more than 300 s beside other work; the
# longest test, so ctest starts it first.
corvane_wine_test_timeout(NotificationTest.AThousandPauseResumeCyclesLeaveNothingBehind 900)
set_tests_properties(NotificationTest.AThousandPauseResumeCyclesLeaveNothingBehind
    PROPERTIES COST 150)

# The tray scenarios ask the shell whether Corvane's icon is registered.
target_link_libraries(corvane_e2e PRIVATE shell32)
