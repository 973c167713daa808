# The longest timed scenarios (they wait for the tray icon, 8 s after start, or for the first 10 s
# to pass) start first, so that the short ones fill the time beside them.
set_tests_properties(CorvaneTray.AfterADisplayChangeQuitStillEndsInOrder PROPERTIES COST 25)
set_tests_properties(CorvaneTray.ResumeFromSleepLogsAndReinstallsTheHooks
    CorvaneTray.OtherPowerEventsChangeNothing PROPERTIES COST 18)
set_tests_properties(CorvaneTray.ClosingTheTrayWindowAfterTheIconAppearedEndsTheProgram
    CorvaneTray.TheIconAppearsAboutEightSecondsAfterStart PROPERTIES COST 10)
# The scenarios that change the display layout: the test command checks their slot afterwards
# (scripts/wine-slot.sh).
foreach(test ThreeMonitorCorvaneLayoutChange.AResizedMonitorIsTakenInStride
        HighDpi.TheConfigurationWindowAndEverythingItOpensAreTwiceAsLargeAt192Dpi
        HighDpi.TheFirstRunQuestionIsTwiceAsLargeAt192Dpi)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT CORVANE_TEST_CHANGES_LAYOUT=1)
endforeach()
