! Expected message blocks of the table look-ups, written by gfortran's own
! formatted output.  Each block follows a marker line "=== name".
program lookups_oracle
  implicit none
  integer :: line, n
  real :: x, dn, xxn, eps

  line = 7
  x = 40.0
  dn = 30.0
  write (*, '(A)') '=== xlten_beyond'
  write (*, 100) line, x, dn
100 format (//, ' ***** Module XLTEN ', /, 5X, 'ATTEMPT TO PLACE UPPER TERMINAL ', &
            'POINT OF LINE', I3, E15.5, ' M', /, 5X, 'AWAY FROM ANCHOR.', /, &
            'MAX DISTANCE IS', E15.5, ' M ')

  x = 3.5
  n = 3
  xxn = 3.0
  write (*, '(A)') '=== lineex_upper'
  write (*, 200) x, n, xxn, n
200 format (/, 5X, '** Error in routine LINEEX **', /, 5X, 'X is out of range , Upper side', &
            /, 5X, 'Upper side extrapolation not allowed (IEXU=0)', /, &
            'X= ', E10.4, ' I= ', I8, ' XX(I)= ', E10.4, ' N= ', I8)

  x = -0.25
  n = 3
  xxn = 1.0
  write (*, '(A)') '=== lineex_lower'
  write (*, 210) x, 1, xxn, n
210 format (/, 5X, '** Error in routine LINEEX **', /, 5X, 'X is out of range , Lower side', &
            /, 5X, 'Lower side extrapolation not allowed (IEXL=0)', /, &
            'X= ', E10.4, ' I= ', I8, ' XX(I)= ', E10.4, ' N= ', I8)

  eps = 0.000001
  write (*, '(A)') '=== nwfunc'
  write (*, 300) 0, 0, eps, 0
300 format (/, 7X, '***** ERROR IN ROUTINE NWFUNC *****', /, /, 7X, 'NWFUNC = ', I20, &
            7X, 'NNW    = ', I20, 7X, 'EPS    = ', E12.5, 7X, 'IERR=', I5)
  write (*, '(A)') '=== end'
end program lookups_oracle
